#include "lumivex/history/ImageHistory.h"

#include "lumivex/history/backup/CaseTwinSections.h"
#include "lumivex/history/backup/IniSectionRemoval.h"
#include "lumivex/history/operations/OperationFactories.h"
#include "lumivex/image/FileBytes.h"
#include "lumivex/util/ExceptionLog.h"
#include "lumivex/util/IniFileTools.h"
#include "lumivex/util/NativePath.h"

#include "korvo/Errors.h"
#include "korvo/System.h"

#include <cmath>
#include <cstdlib>

namespace lvx {

using korvo::String;

namespace {

// No operation has this id: the picture file holds the ini's edits, which
// no state of the history rebuilt from them is known to match, the state
// without them least of all.
constexpr int32_t noStateSaved = -1;

// The value, or 0 with a log entry when it lies outside -limit .. limit.
int32_t saneValue(int32_t value, int32_t limit, const char* key)
{
    if (value >= -limit && value <= limit)
        return value;
    String text = concatLatin1(prependLatin1("The value ", String::fromInt(value)), " of '");
    text = concatLatin1(concatLatin1(text, key), "' is out of range and ignored.");
    logException(korvo::CError(text), concatLatin1(prependLatin1("read '", String(key)), "' CImageHistory"));
    return 0;
}

}

// Whether the section the ini reader would find for the picture belongs to
// a picture beside it whose name differs only in case.
bool CImageHistory::readsCaseTwinsSection(const String& path) const
{
    FileBytes bytes;
    if (!readFileBytes(utf8PathOf(path), bytes))
        return false;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return iniSectionIsAnothers(text, iniSectionNameOf(m_imageURI->getFileName()), caseTwinSectionsOf(*m_imageURI));
}

void CImageHistory::readIniFile(const korvo::IURI& file)
{
    const String path = korvo::uriToNativePath(&file, false);
    if (readsCaseTwinsSection(path))
        return;
    const String section = m_imageURI->getFileName();
    readIniValues(path, section);

    const int32_t rotated =
        saneValue(CIniFileTools::readIntEntry(path, section, String("rotated")), maxIniRotation, "rotated");
    const auto quarterTurns = static_cast<int32_t>(std::abs(std::floor(rotated / 90.0 + 0.5)));
    for (int32_t turn = 0; turn < quarterTurns; ++turn)
        addOperation(createRotateOperation(rotated / quarterTurns));

    const int32_t enhanced =
        saneValue(CIniFileTools::readIntEntry(path, section, String("enhanced")), maxIniOptimizations, "enhanced");
    for (int32_t count = 0; count < enhanced; ++count)
        addOperation(createOptimizeOperation());
    // Modified until written, also once every edit is undone: the file
    // holds them, so that state must be saved too.
    savedOperationId = operations.empty() ? 0 : noStateSaved;
}

}
