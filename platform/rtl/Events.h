// Events as method pointers: an object and one of its member functions, empty when
// unassigned, comparable for equality. An event owns nothing.
#pragma once

#include <cstddef>
#include <cstring>

namespace rtl {

// A member function with its type erased: the member-function pointer's bytes and the
// typed function that casts them back and makes the call.
struct TMethodCode {
    using Invoker = void (*)();
    alignas(void*) unsigned char Bytes[2 * sizeof(void*)] = {};
    Invoker Invoke = nullptr;

    bool operator==(const TMethodCode& other) const
    {
        return Invoke == other.Invoke && std::memcmp(Bytes, other.Bytes, sizeof Bytes) == 0;
    }
};

// An event of any signature: the object (as the handler's class sees it) and the code.
struct TMethod {
    void* Data = nullptr;
    TMethodCode Code;

    bool Assigned() const { return Code.Invoke != nullptr; }
    bool operator==(const TMethod& other) const = default;
};

// One identity per event signature, so streaming binds a handler only to an event of
// the same signature.
template <class Signature>
struct TSignatureTag {
    static constexpr char Id = 0;
};
template <class Signature>
const void* SignatureId()
{
    return &TSignatureTag<Signature>::Id;
}

template <class Signature>
class TEvent;

template <class R, class... A>
class TEvent<R(A...)> {
public:
    using SignatureType = R(A...);

    TEvent() = default;
    TEvent(std::nullptr_t) { }

    // Binds `method` of `object`; the method may belong to a base class of the object.
    template <class T, class U>
    TEvent(T* object, R (U::*method)(A...))
    {
        FMethod.Data = static_cast<U*>(object);
        FMethod.Code = CodeOf(method);
    }

    // The erased code of a member function, as method tables store it.
    template <class U>
    static TMethodCode CodeOf(R (U::*method)(A...))
    {
        static_assert(sizeof method <= sizeof(TMethodCode::Bytes), "member pointer too large");
        TMethodCode code;
        std::memcpy(code.Bytes, &method, sizeof method);
        code.Invoke = reinterpret_cast<TMethodCode::Invoker>(&Call<U>);
        return code;
    }

    // Takes a method of the same signature; the caller has checked the signature.
    static TEvent FromMethod(const TMethod& method)
    {
        TEvent event;
        event.FMethod = method;
        return event;
    }

    const TMethod& Method() const { return FMethod; }
    bool Assigned() const { return FMethod.Assigned(); }
    explicit operator bool() const { return Assigned(); }

    // Calls the handler; the event must be assigned.
    R operator()(A... args) const
    {
        auto call = reinterpret_cast<R (*)(void*, const TMethodCode&, A...)>(FMethod.Code.Invoke);
        return call(FMethod.Data, FMethod.Code, static_cast<A&&>(args)...);
    }

    bool operator==(const TEvent& other) const = default;

private:
    template <class U>
    static R Call(void* data, const TMethodCode& code, A... args)
    {
        R (U::*method)(A...);
        std::memcpy(&method, code.Bytes, sizeof method);
        return (static_cast<U*>(data)->*method)(static_cast<A&&>(args)...);
    }

    TMethod FMethod;
};

class TObject;
// The event every control and component offers: the sender only.
using TNotifyEvent = TEvent<void(TObject* sender)>;

}
