/*
 * Draws a RenderQueue with OpenGL ES 2.0 and reads finished frames back. init creates the shaders,
 * buffers and a white texture and makes the object the one live renderer. render then copies all
 * vertices of the queue into one buffer and walks the commands in order, calling GL only for state
 * that differs from what the cur fields record. Textures are uploaded when a command first needs
 * them, and again when their revision or the context generation changes. The GL context must be
 * current for all of this, and restore starts over after it was lost.
 */
#include "eng/gl_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "eng/log.h"
#include "eng/png.h"
#include "eng/texture.h"

namespace eng {

namespace {

// Set only once init has succeeded and cleared by shutdown and restore. The static
// releaseTextureName reaches the live renderer's cache through it.
GlRenderer* g_current = nullptr;

// 16-bit indices are all ES 2.0 promises, so one draw covers at most this
// many quads (4 vertices each); longer commands are drawn in pieces.
constexpr uint32_t kMaxQuadsPerDraw = 65536 / 4;

// Both programs are linked with these fixed slots, so setVertexLayout can set up attributes
// without knowing which program is in use.
constexpr GLuint kAttrPosition = 0;
constexpr GLuint kAttrColor = 1;
constexpr GLuint kAttrTexCoord = 2;

const char* kTexturedVS = R"(#version 100
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying mediump vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kTexturedFS = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
varying mediump vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

const char* kSolidVS = R"(#version 100
attribute vec2 a_position;
attribute vec4 a_color;
uniform mat4 u_projection;
varying mediump vec4 v_color;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
}
)";

const char* kSolidFS = R"(#version 100
precision mediump float;
varying mediump vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// Returns 0 on failure, with the driver's message in error and the shader object already deleted.
GLuint compileShader(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The buffer is zeroed and GL is offered one byte less than its size, so the text is
        // terminated even if the driver writes nothing.
        char buf[1024] = {};
        glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
        error = std::string("shader compile failed: ") + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Sampling of the bound texture. True sizes: ES 2.0 samples non-power-of-two
// textures only with clamp-to-edge and no mipmaps.
void setSampling(GLint filter) {
    // GL's default minifying filter expects mipmaps. None are made here, so without this line the
    // texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlRenderer::GlRenderer() = default;

// Deletes GL objects when the renderer is ready, so the context has to outlive the renderer or
// shutdown has to be called earlier.
GlRenderer::~GlRenderer() { shutdown(); }

GlRenderer* GlRenderer::current() { return g_current; }

// Installed as Texture::glNameReleaser by init. GL may hand a deleted number out again, so if name
// 5 stayed in the cache, a new texture 5 would be taken as bound already and the bind skipped.
// With no live renderer the call does nothing.
void GlRenderer::releaseTextureName(uint32_t name) {
    if (!g_current || name == 0) return;
    GLuint n = name;
    glDeleteTextures(1, &n);
    // GL unbinds a deleted texture; the cache must not believe otherwise.
    if (g_current->curTexture_ == name) g_current->curTexture_ = ~0u;
}

bool GlRenderer::init() {
    if (ready_) return true;
    // The generation counter, the releaser and g_current are shared by all renderers, so a second
    // live one is refused.
    if (g_current && g_current != this) {
        lastError_ = "another renderer is live";
        log("GlRenderer: %s", lastError_.c_str());
        return false;
    }
    // A new generation: every texture uploads into this context when drawn.
    ++Texture::glLiveGeneration;
    if (!createObjects()) {
        log("GlRenderer: %s", lastError_.c_str());
        forgetObjects();
        return false;
    }
    g_current = this;
    Texture::glNameReleaser = &releaseTextureName;
    ready_ = true;
    // createObjects binds programs, buffers and textures with plain GL calls, so the cached state
    // says nothing true until it is cleared.
    invalidateStateCache();
    // A size given before init was only stored, because there was no context to set a viewport in.
    if (width_ > 0 && height_ > 0) setFrameSize(width_, height_);
    return true;
}

bool GlRenderer::restore() {
    // The names belong to a context that is gone: drop them unseen.
    forgetObjects();
    // While this is true, init returns at once and creates nothing. The new generation that init
    // starts then makes each texture upload again when it is next drawn.
    ready_ = false;
    if (g_current == this) g_current = nullptr;
    return init();
}

// Calling this twice is allowed: the second time ready_ is false and no GL call is made.
void GlRenderer::shutdown() {
    if (ready_) {
        GLuint buffers[2] = {vertexBuffer_, indexBuffer_};
        glDeleteBuffers(2, buffers);
        glDeleteTextures(1, &whiteTexture_);
        glDeleteProgram(textured_.id);
        glDeleteProgram(solid_.id);
    }
    forgetObjects();
    ready_ = false;
    if (g_current == this) {
        g_current = nullptr;
        Texture::glNameReleaser = nullptr;
        // Names handed out by this renderer are no longer ours to delete.
        ++Texture::glLiveGeneration;
    }
}

// Clears the records without calling GL, so whoever still owns live objects must delete them
// first, as shutdown does. The zero buffer size makes the next frame allocate storage again.
void GlRenderer::forgetObjects() {
    textured_ = Program();
    solid_ = Program();
    vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
    vertexBufferBytes_ = lineOffset_ = 0;
    invalidateStateCache();
}

// Compiles and links one program and stores its name and uniform locations in p. On failure it
// deletes what it made, leaves p untouched and puts the reason in lastError_.
bool GlRenderer::buildProgram(Program& p, const char* vsSource, const char* fsSource) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, vsSource, lastError_);
    if (!vs) return false;
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, fsSource, lastError_);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Attribute slots take effect at link time, so they are bound before glLinkProgram. Binding a
    // name that a shader lacks, as the solid one lacks a_texCoord, is allowed.
    glBindAttribLocation(prog, kAttrPosition, "a_position");
    glBindAttribLocation(prog, kAttrColor, "a_color");
    glBindAttribLocation(prog, kAttrTexCoord, "a_texCoord");
    glLinkProgram(prog);
    // Attached shaders are only marked for deletion here, and GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char buf[1024] = {};
        glGetProgramInfoLog(prog, sizeof buf - 1, nullptr, buf);
        lastError_ = std::string("program link failed: ") + buf;
        glDeleteProgram(prog);
        return false;
    }
    p.id = prog;
    p.projection = glGetUniformLocation(prog, "u_projection");
    p.sampler = glGetUniformLocation(prog, "u_texture");
    // The location is -1 in the solid program, which has no sampler. glUniform1i acts on the
    // program in use, hence the glUseProgram before it. Unit 0 is the one that stays active.
    if (p.sampler >= 0) {
        glUseProgram(prog);
        glUniform1i(p.sampler, 0);
    }
    return true;
}

bool GlRenderer::createObjects() {
    lastError_.clear();
    // Drains errors left by earlier GL calls, so that the check at the end reports only this
    // setup.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!buildProgram(textured_, kTexturedVS, kTexturedFS)) return false;
    if (!buildProgram(solid_, kSolidVS, kSolidFS)) return false;

    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    vertexBuffer_ = buffers[0];
    indexBuffer_ = buffers[1];

    // One index pattern serves every quad run: bl br tl, tl br tr.
    std::vector<uint16_t> indices(kMaxQuadsPerDraw * 6);
    // Quad 1 gets the indices 4 5 6, 6 5 7. The last quad, 16383, starts at 65532 and ends at
    // 65535, the largest value 16 bits hold.
    for (uint32_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        const uint16_t b = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[q * 6];
        i[0] = b;
        i[1] = static_cast<uint16_t>(b + 1);
        i[2] = static_cast<uint16_t>(b + 2);
        i[3] = static_cast<uint16_t>(b + 2);
        i[4] = static_cast<uint16_t>(b + 1);
        i[5] = static_cast<uint16_t>(b + 3);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);

    // Stands in for a missing texture, so a textured command never samples
    // an incomplete texture (which reads as black).
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    setSampling(GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // The preset values stand if the query writes nothing. Keeping the maximum at 1 or more also
    // gives the clamp in drawLineStrip a valid range.
    GLfloat range[2] = {1.f, 1.f};
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    lineWidthMax_ = std::max(1.f, range[1]);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    maxTextureSize_ = maxSize;

    // These settings are made once and then relied on for each frame. With the depth test off, the
    // order of the commands alone decides what covers what.
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    // GL holds an error until it is asked for, so this one check covers all the calls above it.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        lastError_ = format("GL error 0x%04x while setting up", err);
        return false;
    }
    return true;
}

// Fills the cache with values no real state has, so the next call of each setter reaches GL.
// Needed whenever GL was changed without going through the setters.
void GlRenderer::invalidateStateCache() {
    curProgram_ = ~0u;
    curTexture_ = ~0u;
    curArrayBuffer_ = ~0u;
    curBlend_ = BlendFunc{~0u, ~0u};
    curLayout_ = -1;
    curLayoutOffset_ = ~size_t(0);
}

// May be called before init, which then applies the stored size. The projection is not touched
// here, as useProgram notices the new size at the next draw.
void GlRenderer::setFrameSize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    if (ready_) glViewport(0, 0, width_, height_);
}

void GlRenderer::setClearColor(float r, float g, float b, float a) {
    clear_[0] = r;
    clear_[1] = g;
    clear_[2] = b;
    clear_[3] = a;
}

void GlRenderer::useProgram(ShaderKind kind) {
    Program& p = kind == ShaderKind::Solid ? solid_ : textured_;
    if (curProgram_ != p.id) {
        glUseProgram(p.id);
        curProgram_ = p.id;
        ++stats_.shaderChanges;
        ++stats_.stateChanges;
    }
    // Uniforms belong to a program, so each one remembers the size its matrix was made for. After
    // a resize, each gets the new matrix when it is next used.
    if (p.projectionFor[0] != width_ || p.projectionFor[1] != height_) {
        // Window pixels, origin bottom-left, onto clip space.
        const float sx = width_ > 0 ? 2.f / float(width_) : 0.f;
        const float sy = height_ > 0 ? 2.f / float(height_) : 0.f;
        // Column by column, as GL expects. In a 960-pixel-wide frame, x = 0 maps to -1, 480 to 0
        // and 960 to 1.
        const GLfloat m[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(p.projection, 1, GL_FALSE, m);
        p.projectionFor[0] = width_;
        p.projectionFor[1] = height_;
    }
}

void GlRenderer::bindTexture(uint32_t name) {
    if (curTexture_ == name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    curTexture_ = name;
    ++stats_.textureBinds;
    ++stats_.stateChanges;
}

void GlRenderer::setBlend(BlendFunc blend) {
    if (curBlend_ == blend) return;
    glBlendFunc(blend.src, blend.dst);
    curBlend_ = blend;
    ++stats_.blendChanges;
    ++stats_.stateChanges;
}

void GlRenderer::bindArrayBuffer(uint32_t buffer) {
    if (curArrayBuffer_ == buffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    curArrayBuffer_ = buffer;
    // Attribute pointers keep the buffer that was bound when they were set, so after a switch the
    // layout has to be set again even at the same offset.
    curLayout_ = -1;
}

// The vertex buffer must be bound first, because GL then reads the pointer argument as a byte
// offset into it. The offset is part of the cached state, so two runs of the same kind at
// different places still reset the pointers.
void GlRenderer::setVertexLayout(bool quads, size_t byteOffset) {
    const int layout = quads ? 0 : 1;
    if (curLayout_ == layout && curLayoutOffset_ == byteOffset) return;
    const char* base = reinterpret_cast<const char*>(byteOffset);
    if (quads) {
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(kAttrPosition);
        glEnableVertexAttribArray(kAttrColor);
        glEnableVertexAttribArray(kAttrTexCoord);
        glVertexAttribPointer(kAttrPosition, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, x));
        // GL_TRUE scales the colour bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(Vertex, color));
        glVertexAttribPointer(kAttrTexCoord, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, u));
    } else {
        glEnableVertexAttribArray(kAttrPosition);
        // With the colour array off, the shader reads the constant that drawLineStrip sets through
        // glVertexAttrib4f.
        glDisableVertexAttribArray(kAttrColor);
        glDisableVertexAttribArray(kAttrTexCoord);
        glVertexAttribPointer(kAttrPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), base);
    }
    curLayout_ = layout;
    curLayoutOffset_ = byteOffset;
}

// Uploads the pixels if the texture has no name, has one from an older generation, or has changed
// since its last upload. It leaves an uploaded texture bound, through bindTexture so that the
// cache knows.
void GlRenderer::prepareTexture(Texture* t) {
    if (!ready_ || !t) return;
    const bool stale = t->glName == 0 || t->glGeneration != Texture::glLiveGeneration ||
                       t->glRevision != t->revision();
    if (!stale) return;
    const int w = t->pixelsWide(), h = t->pixelsHigh();
    const int maxSize = maxTextureSize_;
    // An empty or oversized picture is not sent to GL. Without a valid name from before,
    // textureName then falls back to the white texture.
    if (w <= 0 || h <= 0 || w > maxSize || h > maxSize) {
        if (w > maxSize || h > maxSize)
            logOnce("texture too large: " + t->source(), "texture too large for GL: %s (%dx%d)",
                    t->source().c_str(), w, h);
        return;
    }
    if (t->glName == 0 || t->glGeneration != Texture::glLiveGeneration) {
        // A name from an older generation died with its context.
        GLuint name = 0;
        glGenTextures(1, &name);
        t->glName = name;
        t->glGeneration = Texture::glLiveGeneration;
    }
    bindTexture(t->glName);
    // The filter is set only along with an upload, not at each draw.
    setSampling(t->isAntialiased() ? GL_LINEAR : GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
    t->glRevision = t->revision();
    ++stats_.textureUploads;
}

// Gives drawQuads a name it can bind in every case: the texture's own, or the white one when the
// pointer is null or no upload took place.
uint32_t GlRenderer::textureName(Texture* t) {
    if (!t) return whiteTexture_;
    prepareTexture(t);
    if (t->glName == 0 || t->glGeneration != Texture::glLiveGeneration) return whiteTexture_;
    return t->glName;
}

void GlRenderer::render(const RenderQueue& queue, bool clear) {
    // The statistics cover one frame, and they are zeroed even when the renderer is not ready.
    stats_ = RenderStats();
    if (!ready_) return;
    glViewport(0, 0, width_, height_);
    if (clear) {
        glClearColor(clear_[0], clear_[1], clear_[2], clear_[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The frame's quads, then its line points, in the one vertex buffer; each
    // command then points the attributes at its own run.
    uploadVertices(queue);
    // This binding is not in the state cache, so it is made once per frame. drawQuads passes a
    // null index pointer and depends on it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);

    for (const DrawCommand& cmd : queue.commands()) {
        switch (cmd.type) {
            case DrawCommand::Type::Quads:
                drawQuads(queue, cmd);
                break;
            case DrawCommand::Type::LineStrip:
                drawLineStrip(queue, cmd);
                break;
            case DrawCommand::Type::Custom:
                if (cmd.custom) {
                    // The setters repair the cached state when it is next needed. Blending, the
                    // active unit, the index buffer and the viewport are not cached, so they are
                    // put back by hand below.
                    cmd.custom();
                    // Foreign GL code may have changed anything.
                    invalidateStateCache();
                    glEnable(GL_BLEND);
                    glActiveTexture(GL_TEXTURE0);
                    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
                    glViewport(0, 0, width_, height_);
                }
                break;
        }
    }
}

void GlRenderer::uploadVertices(const RenderQueue& queue) {
    const size_t quadBytes = queue.quads().size() * sizeof(Quad);
    const size_t lineBytes = queue.linePoints().size() * sizeof(Vec2);
    // Line points follow the quads, so drawLineStrip adds this offset to reach its own run.
    lineOffset_ = quadBytes;
    const size_t bytes = quadBytes + lineBytes;
    if (bytes == 0) return;
    bindArrayBuffer(vertexBuffer_);
    // The storage is made only when the frame outgrows it (doubling), so a
    // long run holds one buffer's worth however many frames it draws.
    if (bytes > vertexBufferBytes_) {
        // With 1,000 bytes held, a frame of 1,100 grows the buffer to 2,000, while one of 5,000
        // gets exactly 5,000.
        vertexBufferBytes_ = std::max(bytes, vertexBufferBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBufferBytes_), nullptr, GL_DYNAMIC_DRAW);
        ++stats_.bufferAllocations;
    }
    if (quadBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quadBytes), queue.quads().data());
    if (lineBytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(quadBytes), static_cast<GLsizeiptr>(lineBytes),
                        queue.linePoints().data());
    curLayout_ = -1;
}

void GlRenderer::drawQuads(const RenderQueue& queue, const DrawCommand& cmd) {
    // A command that reaches past the uploaded quads is dropped whole. The sum is made in size_t,
    // so large 32-bit values do not wrap where size_t is wider.
    if (cmd.count == 0 || size_t(cmd.first) + cmd.count > queue.quads().size()) return;
    useProgram(cmd.shader);
    // textureName may upload and bind the texture itself, in which case the outer bind finds it in
    // the cache and does nothing.
    if (cmd.shader == ShaderKind::Textured) bindTexture(textureName(cmd.texture));
    setBlend(cmd.blend);
    bindArrayBuffer(vertexBuffer_);
    uint32_t done = 0;
    // 20,000 quads are drawn as 16,384 and then 3,616. The index pattern starts from vertex 0 each
    // time, so the attribute offset moves on to the next piece instead.
    while (done < cmd.count) {
        const uint32_t n = std::min(cmd.count - done, kMaxQuadsPerDraw);
        setVertexLayout(true, size_t(cmd.first + done) * sizeof(Quad));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
        done += n;
    }
    stats_.quads += cmd.count;
}

void GlRenderer::drawLineStrip(const RenderQueue& queue, const DrawCommand& cmd) {
    // A strip needs two points to make a line, and a run that goes past the uploaded points is
    // skipped.
    if (cmd.count < 2 || size_t(cmd.first) + cmd.count > queue.linePoints().size()) return;
    useProgram(ShaderKind::Solid);
    setBlend(cmd.blend);
    bindArrayBuffer(vertexBuffer_);
    setVertexLayout(false, lineOffset_ + size_t(cmd.first) * sizeof(Vec2));
    const Color4B c = cmd.lineColor;
    // Line points carry only a position, so this one constant colours the whole strip.
    glVertexAttrib4f(kAttrColor, c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
    glLineWidth(std::clamp(cmd.lineWidth, 1.f, lineWidthMax_));
    // The first vertex is 0 because the attribute offset already points at the strip's own run.
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(cmd.count));
    ++stats_.drawCalls;
    // The strip's owner asked for this function to stay set afterwards.
    setBlend(cmd.blendAfter);
}

// x and y count from the bottom left, as in GL. A size of zero or less gives an empty vector, and
// a renderer that is not ready gives zeroed pixels of the size asked for.
std::vector<uint8_t> GlRenderer::readPixels(int x, int y, int width, int height) const {
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
    if (!ready_) return rows;
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom-up; callers get rows top to bottom like Texture.
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> line(stride);
    // Swaps rows from the outside in. With height 5, rows 0 and 4 and rows 1 and 3 change places,
    // and row 2 stays.
    for (int r = 0; r < height / 2; ++r) {
        uint8_t* a = &rows[size_t(r) * stride];
        uint8_t* b = &rows[size_t(height - 1 - r) * stride];
        std::memcpy(line.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, line.data(), stride);
    }
    return rows;
}

// Reads the framebuffer as it stands at the call, so a frame has to be rendered first. Failures
// are logged and returned as false.
bool GlRenderer::saveScreenshot(const std::string& path) const {
    if (!ready_ || width_ <= 0 || height_ <= 0) {
        log("screenshot %s: no frame to read", path.c_str());
        return false;
    }
    std::vector<uint8_t> rgba = readFrame();
    // Blending leaves partial alpha in the framebuffer; a screenshot shows
    // what the window shows, which is opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    std::string error;
    if (!writePng(path, width_, height_, rgba.data(), &error)) {
        log("screenshot %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
