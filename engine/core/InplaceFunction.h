// A move-only callable kept inside a fixed buffer, so that storing a handler or a tween callback
// never touches the heap. Events and the tween pool use it where std::function would allocate; a
// capture that does not fit is a compile error, not a silent allocation.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Capacity = 32>
class InplaceFunction;

template <class R, class... Args, size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}  // NOLINT: an empty callable reads naturally

    template <class F, class Fn = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<Fn, InplaceFunction> &&
                                       std::is_invocable_r_v<R, Fn&, Args...>>>
    InplaceFunction(F&& f) {  // NOLINT: implicit from any callable, like std::function
        static_assert(sizeof(Fn) <= Capacity,
                      "the callable's captures do not fit: capture a pointer to the state instead");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "over-aligned callable");
        static_assert(std::is_nothrow_move_constructible_v<Fn>, "the callable must move safely");
        ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
        invoke_ = [](void* storage, Args... args) -> R {
            return (*std::launder(static_cast<Fn*>(storage)))(std::forward<Args>(args)...);
        };
        // Plain captures (pointers, numbers) move by copying bytes and need no destructor.
        if constexpr (!(std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn>)) {
            manage_ = [](void* target, void* source) noexcept {
                Fn* from = std::launder(static_cast<Fn*>(source));
                if (target != nullptr) {
                    ::new (target) Fn(std::move(*from));
                }
                from->~Fn();
            };
        }
    }

    InplaceFunction(InplaceFunction&& other) noexcept { TakeFrom(other); }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    ~InplaceFunction() { Reset(); }

    R operator()(Args... args) const { return invoke_(storage_, std::forward<Args>(args)...); }
    explicit operator bool() const noexcept { return invoke_ != nullptr; }

    void Reset() noexcept {
        if (manage_ != nullptr) {
            manage_(nullptr, storage_);
        }
        invoke_ = nullptr;
        manage_ = nullptr;
    }

private:
    using Invoke = R (*)(void*, Args...);
    // Moves the callable from source into target (when target is not null), then destroys it.
    using Manage = void (*)(void* target, void* source) noexcept;

    void TakeFrom(InplaceFunction& other) noexcept {
        if (other.invoke_ == nullptr) {
            return;
        }
        if (other.manage_ != nullptr) {
            other.manage_(storage_, other.storage_);
        } else {
            std::memcpy(storage_, other.storage_, Capacity);
        }
        invoke_ = std::exchange(other.invoke_, nullptr);
        manage_ = std::exchange(other.manage_, nullptr);
    }

    alignas(std::max_align_t) mutable std::byte storage_[Capacity];
    Invoke invoke_ = nullptr;
    Manage manage_ = nullptr;
};

}  // namespace engine
