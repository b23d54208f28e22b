// Native methods of the engine's Java activity, bound by name and signature
// in the load entry (load.cpp). Touch points arrive as Android gives them:
// view pixels, origin top-left.
#pragma once

#include <jni.h>

namespace entries {

void setWritablePath(JNIEnv* env, jclass, jstring path);

void rendererInit(JNIEnv* env, jclass, jint width, jint height);
void render(JNIEnv* env, jclass);

void touchesBegin(JNIEnv* env, jclass, jint id, jfloat x, jfloat y);
void touchesEnd(JNIEnv* env, jclass, jint id, jfloat x, jfloat y);
void touchesMove(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys);
void touchesCancel(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys);
jboolean keyDown(JNIEnv* env, jclass, jint keyCode);

void onPause(JNIEnv* env, jclass);
void onResume(JNIEnv* env, jclass);

void lowGraphics(JNIEnv* env, jclass);
void normalGraphics(JNIEnv* env, jclass);
void highGraphics(JNIEnv* env, jclass);
void extraHighGraphics(JNIEnv* env, jclass);

}  // namespace entries
