/*
 * Tells whether a stream interface fits the access a stream has: input interfaces need reading,
 * output ones writing and two-way ones both. Other types are admitted whatever the flags.
 */
#include "korvo/StreamAccess.h"

#include "korvo/Streams.h"

namespace korvo {

bool admitsStreamInterface(const std::type_info& type, bool canRead, bool canWrite)
{
    if (type == typeid(IInStream) || type == typeid(IResetableInStream) || type == typeid(ISeekableInStream))
        return canRead;
    if (type == typeid(IOutStream) || type == typeid(IResetableOutStream) || type == typeid(ISeekableOutStream))
        return canWrite;
    if (type == typeid(IIOStream) || type == typeid(IResetableIOStream) || type == typeid(ISeekableIOStream))
        return canRead && canWrite;
    return true;
}

}
