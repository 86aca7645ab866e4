// Interface casts through the query protocol of IBase.
//
// The result of cast is not retained; keep it in a P to keep the object.
#pragma once

#include "korvo/IBase.h"

#include <type_traits>

namespace korvo {

[[noreturn]] void throwCastError(const std::type_info& targetType, IBase* object);

template <class T>
T* cast(IBase* object, bool followDelegates = true)
{
    if (!object)
        return nullptr;
    IBase* delegate = nullptr;
    SSubObject* subObjects = nullptr;
    if (!object->queryCast(typeid(T), delegate, subObjects))
        return nullptr;
    if (delegate && followDelegates)
        return cast<T>(delegate, true);
    if constexpr (std::is_same_v<T, IBase>) {
        return object;
    } else {
        if (T* result = dynamic_cast<T*>(object))
            return result;
        for (SSubObject* node = subObjects; node; node = node->next) {
            if (T* result = cast<T>(node->object, false))
                return result;
        }
        return nullptr;
    }
}

// As cast, but an object that cannot be seen as T throws CCastError; a null
// object gives null.
template <class T>
T* mustCast(IBase* object)
{
    T* result = cast<T>(object, true);
    if (!result && object)
        throwCastError(typeid(T), object);
    return result;
}

String toString(const IBase* object);

}
