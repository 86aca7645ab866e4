// Fonts, their metrics, text extents and TextOutW.
#include "winapi/gdi/Canvas.h"
#include "winapi/gdi/FontFace.h"

#include "winapi/kernel32.h"

#include <algorithm>
#include <string_view>

namespace winapi {

namespace {

// The face of the DC's font, null (ERROR_INVALID_HANDLE) for a handle that
// names no DC.
FontFace* faceOf(GdiTable& table, HDC dc)
{
    // Call with the table's mutex held and use the result only under that lock: the pointer does
    // not share ownership of the face with the font.
    const DeviceContext* context = table.findContext(dc);
    const Font* font = context ? table.find<Font>(context->font) : nullptr;
    if (!font) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return font->face.get();
}

// Gives an empty view for a null text or a count of 0 or less, so a negative count never reaches
// the cast to size_t.
std::u16string_view textOf(LPCWSTR text, int count)
{
    return count > 0 && text ? std::u16string_view(text, static_cast<size_t>(count)) : std::u16string_view();
}

}

}

using namespace winapi;

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* description)
{
    if (!description) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Font font;
    font.description = *description;
    // The name ends at its terminator or at the end of the field.
    font.description.lfFaceName[LF_FACESIZE - 1] = 0;
    // Built from the copy once its name is terminated, and before the lock is taken, so other
    // threads need not wait for it.
    font.face = std::make_shared<FontFace>(font.description);
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    return static_cast<HFONT>(table.add(GdiObject{std::move(font)}));
}

BOOL WINAPI GetTextMetricsW(HDC dc, TEXTMETRICW* metrics)
{
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    const FontFace* face = faceOf(table, dc);
    if (!face || !metrics)
        return FALSE;
    *metrics = face->metrics();
    return TRUE;
}

int WINAPI GetTextFaceW(HDC dc, int count, LPWSTR name)
{
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    const FontFace* face = faceOf(table, dc);
    if (!face)
        return 0;
    const std::u16string& family = face->family();
    // Without a buffer the answer is the room needed, terminator included; with one it is the
    // number of characters copied, terminator excluded.
    if (!name)
        return static_cast<int>(family.size()) + 1;
    if (count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // One place is kept for the terminator: a family name of 5 characters with a count of 4 copies
    // 3 and returns 3, and a count of 1 stores just the terminator.
    const size_t copied = std::min(family.size(), static_cast<size_t>(count - 1));
    family.copy(name, copied);
    name[copied] = 0;
    return static_cast<int>(copied);
}

BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size)
{
    // A null text is accepted with a count of 0; the height is the font's, whatever the text.
    if (!size || count < 0 || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    FontFace* face = faceOf(table, dc);
    if (!face)
        return FALSE;
    *size = SIZE{face->textWidth(textOf(text, count)), face->metrics().tmHeight};
    return TRUE;
}

BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    if (count < 0 || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    FontFace* face = faceOf(table, dc);
    if (!face)
        return FALSE;
    // faceOf found this context under the same lock, so the lookup cannot give null here.
    const DeviceContext& context = *table.findContext(dc);
    const std::u16string_view line = textOf(text, count);
    Canvas canvas(table, context);
    // The background goes first, or it would cover the text. Its box has its top-left at (x, y)
    // and the size GetTextExtentPoint32W reports.
    if (context.backMode == OPAQUE) {
        canvas.setColour(context.backColour);
        cairo_rectangle(canvas.cairo(), x, y, face->textWidth(line), face->metrics().tmHeight);
        cairo_fill(canvas.cairo());
    }
    canvas.setColour(context.textColour);
    face->draw(canvas.cairo(), x, y, line);
    return TRUE;
}
