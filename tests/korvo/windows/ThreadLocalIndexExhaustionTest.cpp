/*
 * Uses up the process's thread-local indexes, checks that creating a storage object then throws a
 * CError with the expected text, and checks that creation works again once one index is given
 * back.
 */
#include "korvo/Errors.h"
#include "korvo/corewin32/NativeThreadLocalStorage.h"
#include "korvo/corewin32/Win32Error.h"

#include <gtest/gtest.h>
#include <typeinfo>
#include <vector>

using korvo::CError;
using korvo::ISimpleThreadLocalStorage;
using korvo::P;

// Regression: a failing TlsAlloc was ignored, leaving an object whose values
// went nowhere.
TEST(NativeThreadLocalStorage, reportsWhenNoIndexIsLeft)
{
    std::vector<DWORD> taken;
    for (DWORD index = TlsAlloc(); index != TLS_OUT_OF_INDEXES; index = TlsAlloc())
        taken.push_back(index);
    // At least one index is needed here, because taken.back() is freed further down.
    ASSERT_FALSE(taken.empty());

    bool thrown = false;
    try {
        P<ISimpleThreadLocalStorage> storage = korvo::win32::createThreadLocalStorage();
    } catch (const CError& error) {
        thrown = true;
        // Compares the exact type, since the catch clause would accept a derived error as well.
        EXPECT_EQ(typeid(error), typeid(CError));
        const korvo::String expected =
            korvo::concatLatin1(korvo::prependLatin1("Error allocating thread-local storage (",
                                                     korvo::win32::getWin32ErrorText(ERROR_NOT_ENOUGH_MEMORY)),
                                ").");
        EXPECT_TRUE(error.getDescription() == expected) << error.what();
    }
    EXPECT_TRUE(thrown);

    TlsFree(taken.back());
    // Removed from the list so that the final loop does not free the same index twice.
    taken.pop_back();
    EXPECT_NO_THROW(korvo::win32::createThreadLocalStorage());
    for (const DWORD index : taken)
        TlsFree(index);
}
