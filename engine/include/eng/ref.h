// Intrusive reference counting. Every engine object that is shared (nodes,
// actions, textures, frames) derives from Ref; Ptr<T> holds one reference.
// Factories return Ptr<T>; a parent node, an Array or a running action keeps
// what it holds alive.
#pragma once

#include <cstddef>
#include <utility>

namespace eng {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() const { ++refs_; }
    void release() const {
        if (--refs_ == 0) delete this;
    }
    int referenceCount() const { return refs_; }

private:
    mutable int refs_ = 0;
};

template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    // Taking a raw pointer adds a reference (the count is intrusive).
    Ptr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}
    template <class U>
    Ptr(Ptr<U>&& o) noexcept : p_(o.detach()) {}
    ~Ptr() {
        if (p_) p_->release();
    }

    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const Ptr& o) const { return p_ == o.p_; }
    bool operator!=(const Ptr& o) const { return p_ != o.p_; }
    bool operator==(const T* o) const { return p_ == o; }
    bool operator!=(const T* o) const { return p_ != o; }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }
    bool operator!=(std::nullptr_t) const { return p_ != nullptr; }

    // Gives up the reference without releasing it.
    T* detach() {
        T* p = p_;
        p_ = nullptr;
        return p;
    }

private:
    T* p_ = nullptr;
};

template <class T, class... Args>
Ptr<T> makeRef(Args&&... args) {
    return Ptr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace eng
