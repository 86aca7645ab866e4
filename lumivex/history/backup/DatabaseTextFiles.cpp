/*
 * Reads and writes whole UTF-8 text files, with opposite ways of failing: on a korvo::CException
 * readTextFile logs it and returns the null string, while writeTextFile logs it and throws it on.
 * Reading checks the file's type, then its size in bytes, and only then decodes. Writing goes
 * through a CFileReplacement, whose commit is reached only when begin and write succeeded.
 */
#include "lumivex/history/backup/DatabaseTextFiles.h"

#include "lumivex/image/FileReplacement.h"
#include "lumivex/util/ExceptionLog.h"
#include "lumivex/util/NativePath.h"

#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "korvo/System.h"

#include <filesystem>
#include <limits>
#include <vector>

namespace lvx {

using korvo::P;
using korvo::String;

namespace {

String labelled(const char* label, const korvo::IURI& file)
{
    return concatLatin1(concat(String(label), file.getText()), "')");
}

String readAll(const korvo::IURI& file, int32_t maxCharacters)
{
    const P<korvo::IURI> uri = file.clone();
    const P<korvo::IInStream> in = korvo::openInStream(uri.get(), korvo::shareRead);
    const int64_t size = in->getSize();
    // The byte limit is checked before anything is allocated: 100 characters allow 500 bytes. The
    // product is taken in 64 bits so that a large limit cannot overflow; without a limit the size
    // must still fit the int32_t counts used below.
    const int64_t maxBytes = maxCharacters < 0 ? std::numeric_limits<int32_t>::max() : int64_t{5} * maxCharacters;
    if (size > maxBytes) {
        in->close();
        return String();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0)
        in->readFully(bytes.data(), static_cast<int32_t>(size));
    in->close();
    String text = String::fromUTF8Count(bytes.data(), static_cast<int32_t>(size));
    // Needed besides the byte limit: with 100 characters allowed, a file of 300 ASCII bytes passes
    // that one and fails here. readTextFile catches and logs the exception.
    if (maxCharacters >= 0 && text.length() > maxCharacters)
        throw korvo::CException(String("Contents too long."), String());
    return text;
}

}

bool isRegularFile(const korvo::IURI& file)
{
    std::error_code error;
    // The error_code overload makes a missing or unreachable file answer false instead of
    // throwing.
    return std::filesystem::is_regular_file(utf8PathOf(korvo::uriToNativePath(&file, false)), error);
}

String readTextFile(const korvo::IURI& file, int32_t maxCharacters)
{
    try {
        // Even opening a pipe under the file's name would block.
        if (!isRegularFile(file))
            return String();
        return readAll(file, maxCharacters);
    } catch (const korvo::CException& exception) {
        logException(exception, labelled("reading text file ('", file));
        return String();
    }
}

void writeTextFile(const korvo::IURI& file, const String& text)
{
    try {
        const String bytes = text.toUTF8();
        CFileReplacement replacement(utf8PathOf(korvo::uriToNativePath(&file, false)));
        if (!replacement.begin() || !replacement.write(bytes->getData(), static_cast<size_t>(bytes->byteLength()))
            || !replacement.commit())
            throw korvo::CFileError(String("The file '%URI%' could not be written."), &file);
    } catch (const korvo::CException& exception) {
        logException(exception, labelled("writing text file ('", file));
        throw;
    }
}

}
