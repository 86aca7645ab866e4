/*
 * Gives out shared empty strings, one accessor for each combination of string class and null or
 * plain form. Each accessor has its own static holder and passes getSingleton a lambda that builds
 * the string, so the holders are not mixed up between classes. The accessors share only the
 * constant empty buffers, and they return a reference to the smart pointer.
 */
#include "korvo/Singleton.h"
#include "korvo/StringClasses.h"

namespace korvo {

namespace {

const char emptyLatin1[] = "";
const uint8_t emptyBytes[] = {0};
const char16_t emptyWide[] = u"";
const uint32_t emptyUnits[] = {0};

}

const P<IString>& nullUTF8String()
{
    static TSingletonHolder<IString> holder;
    return getSingleton(holder, [] {
        return adopt<IString>(new TNullString<unsigned char, CUTF8String>(emptyBytes, -1, -1, CString::MODE_COPY));
    });
}

const P<IString>& nullWCharString()
{
    static TSingletonHolder<IString> holder;
    return getSingleton(holder, [] {
        return adopt<IString>(new TNullString<char16_t, CWCharString>(emptyWide, -1, -1, CString::MODE_COPY));
    });
}

const P<IString>& nullUTF16String()
{
    static TSingletonHolder<IString> holder;
    return getSingleton(holder,
                        [] { return adopt<IString>(new TNullString<unsigned char, CUTF16String>(emptyWide)); });
}

const P<IString>& nullUTF32String()
{
    static TSingletonHolder<IString> holder;
    return getSingleton(holder,
                        [] { return adopt<IString>(new TNullString<unsigned int, CUTF32String>(emptyUnits, -1)); });
}

const P<IString>& nullLatin1String()
{
    static TSingletonHolder<IString> holder;
    return getSingleton(holder, [] {
        return adopt<IString>(new TNullString<char, CLatin1String>(emptyLatin1, -1, CString::MODE_COPY));
    });
}

const P<IString>& nullCPString()
{
    static TSingletonHolder<IString> holder;
    return getSingleton(
        holder, [] { return adopt<IString>(new TNullString<unsigned char, CCPString>(emptyLatin1, -1, -1)); });
}

const P<IString>& staticEmptyUTF8String()
{
    static TSingletonHolder<IString> holder;
    // MODE_REFERENCE, unlike the MODE_COPY in nullUTF8String, relies on emptyBytes outliving the
    // string, which its static storage ensures. The length of -1 marks the text as terminated, so
    // the array must keep its 0.
    return getSingleton(holder,
                        [] { return adopt<IString>(new CUTF8String(emptyBytes, -1, -1, CString::MODE_REFERENCE)); });
}

}
