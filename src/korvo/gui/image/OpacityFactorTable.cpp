/*
 * Holds a table of factors for scaling by an 8-bit opacity. initOpacityFactorTable must run before
 * instance is used, and after releaseOpacityFactorTable instance throws again.
 */
#include "korvo/gui/image/OpacityFactorTable.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

#include <utility>

namespace korvo::gui {

namespace {

COpacityFactorTable* opacityFactorTable = nullptr;

}

COpacityFactorTable::COpacityFactorTable()
{
    for (uint32_t i = 0; i < factors.size(); ++i)
        factors[i] = i * 65536 / 255 + 1;
}

const COpacityFactorTable& COpacityFactorTable::instance()
{
    if (!opacityFactorTable)
        throw CError(localize(String::fromLatin1Literal("korvo.gui.opacityTableMissing"),
                              String::fromLatin1Literal("The opacity table does not exist.")));
    return *opacityFactorTable;
}

void initOpacityFactorTable()
{
    // Calls are not counted: a second one changes nothing, and a single release ends the table.
    if (!opacityFactorTable)
        opacityFactorTable = new COpacityFactorTable;
}

void releaseOpacityFactorTable()
{
    if (COpacityFactorTable* table = std::exchange(opacityFactorTable, nullptr))
        table->release();
}

}
