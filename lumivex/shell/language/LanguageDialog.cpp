/*
 * Builds the language list dialog and handles its events. The constructor takes the frame from the
 * builder, connects the buttons and adds one row per pack in the order given, so a row's index is
 * also the pack's index. Row state events keep the check mark on one row at a time. The buttons
 * just end the modal run with a result; the choice itself is looked up from the rows' marks.
 */
#include "lumivex/shell/language/LanguageDialog.h"

#include "korvo/Cast.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/widgets/TableViewColumn.h"
#include "korvo/gui/widgets/TableViewRow.h"
#include "lumivex/shell/Latin1Text.h"
#include "lumivex/shell/dialogs/DialogFrame.h"
#include "lumivex/shell/language/LanguageTables.h"

namespace lvx {

namespace {

// The bit of a row's state that holds its check mark; it is combined with the focus and selection
// bits when the current row is set up.
constexpr int32_t checkMark = 4;

// Shared by addColumns(), which ties a caption to a cell, and addRow(), which fills that cell. A
// fourth cell would also need a larger count in createRow().
constexpr int32_t languageCell = 0;
constexpr int32_t nativeNameCell = 1;
constexpr int32_t commentCell = 2;

// The names "A" and "B" give "A - B"; without a second name the first stands alone, with no
// separator after it.
korvo::String nativeNamesOf(const CLangDesc& pack)
{
    if (pack.getSecondNativeName().isEmpty())
        return pack.getNativeName();
    korvo::String names = korvo::concatLatin1(pack.getNativeName(), " - ");
    names.append(pack.getSecondNativeName());
    return names;
}

// Called from the member initializer list, so the frame exists before the constructor body looks
// up its buttons and the list's parent.
korvo::P<korvo::gui::IModalFrameWindow> buildFrame(korvo::gui::IGUIBuilder& builder, korvo::IURI* iconURI,
                                                   korvo::gui::IWindow* parent)
{
    korvo::P<korvo::gui::IModalFrameWindow> frame =
        buildDialogFrame(builder, iconURI, latin1("languageDialog"), parent);
    frame->setResizable(false);
    return frame;
}

}

CLanguageDialog::CLanguageDialog(korvo::gui::IGUIBuilder& builder, korvo::IURI* iconURI,
                                 const std::vector<korvo::P<CLangDesc>>& packs, int32_t currentIndex,
                                 korvo::gui::IWindow* parent)
    : m_frame(buildFrame(builder, iconURI, parent))
{
    connectDialogButton(*m_frame, "okButton", this, &CLanguageDialog::onOk);
    connectDialogButton(*m_frame, "cancelButton", this, &CLanguageDialog::onCancel);
    const korvo::P<korvo::gui::IWindow> listParent = m_frame->findChildByID(latin1("languageListParent"), true);
    m_list = korvo::adopt(new korvo::gui::CCheckTableView(listParent.get(), nullptr, nullptr, nullptr, nullptr));
    // Added before the rows are set up, so that the mark given to the current row below already
    // reaches rowStateChanged() and is remembered in m_checkedRow.
    m_list->addRowStateListener(this);
    addColumns();
    for (const korvo::P<CLangDesc>& pack : packs)
        addRow(*pack);
    // The language in use shows where the keyboard is; the arrow keys start
    // from it.
    constexpr int32_t inUse = checkMark | korvo::gui::rowStateFocused | korvo::gui::rowStateSelected;
    // An index of -1, or one past the last row, leaves no row marked; getSelectedIndex() then
    // gives -1 until the user checks one.
    if (currentIndex >= 0 && currentIndex < m_list->getRowCount())
        m_list->getRow(currentIndex)->setState(inUse, inUse);
    // The builder made the frame's focus sequence before the list existed:
    // it is the first stop, before the buttons.
    joinFocusSequence(*m_frame, {m_list.get()}, "okButton");
}

CLanguageDialog::~CLanguageDialog()
{
    // Undoes the three connections made with this object's pointer while the list and the frame
    // are still held, so neither calls into a destroyed dialog if it lives on.
    m_list->removeRowStateListener(this);
    disconnectDialogButton(*m_frame, "okButton", this, &CLanguageDialog::onOk);
    disconnectDialogButton(*m_frame, "cancelButton", this, &CLanguageDialog::onCancel);
}

// Asks the rows themselves instead of m_checkedRow, and the first marked row from the top wins.
int32_t CLanguageDialog::getSelectedIndex() const
{
    for (int32_t index = 0; index < m_list->getRowCount(); ++index) {
        if (m_list->getRow(index)->getState(checkMark) != 0)
            return index;
    }
    return -1;
}

// Makes the marks exclusive. If row 1 is marked and the user checks row 3, row 1 is cleared, the
// nested call sets m_checkedRow to null, and the outer call then stores row 3. A change of focus
// or selection on the remembered row alters nothing here, and unchecking that row leaves none
// marked.
void CLanguageDialog::rowStateChanged(korvo::gui::ITableView*, korvo::gui::ITableViewRow* row)
{
    if (row->getState(checkMark) != 0) {
        // Clearing the other row's mark comes back here and forgets it.
        if (m_checkedRow && m_checkedRow.get() != row)
            m_checkedRow->setState(0, checkMark);
        m_checkedRow = row;
    } else if (m_checkedRow.get() == row) {
        m_checkedRow = nullptr;
    }
}

void CLanguageDialog::addColumns()
{
    const struct {
        const char* key;
        const char* caption;
        int32_t cell;
    } columns[] = {
        {"lvx.CLanguageDialog.langList.Language", "Language", languageCell},
        {"lvx.CLanguageDialog.langList.NativeName", "Native Name", nativeNameCell},
        {"lvx.CLanguageDialog.langList.Comment", "Comment", commentCell},
    };
    for (const auto& column : columns) {
        const korvo::String caption = korvo::localize(latin1(column.key), latin1(column.caption));
        m_list->addColumn(m_list->createColumn(caption, column.cell, korvo::gui::columnWidthFitContent).get());
    }
}

void CLanguageDialog::addRow(const CLangDesc& pack)
{
    const korvo::P<korvo::gui::ITableViewRow> row = m_list->createRow(3);
    const std::u16string language = langid::describeLanguage(pack.getLanguage());
    row->setCellText(languageCell,
                     korvo::String::fromWideCount(language.data(), static_cast<int32_t>(language.size())));
    row->setCellText(nativeNameCell, nativeNamesOf(pack));
    row->setCellText(commentCell, pack.getComment());
    m_list->addRow(row.get());
}

void CLanguageDialog::onOk(korvo::IBase*)
{
    // A result of 1 stands for a confirmed choice, also when no row is marked; the index is then
    // -1.
    m_frame->endModal(1);
}

void CLanguageDialog::onCancel(korvo::IBase*)
{
    // The marks stay as the user left them, so after a cancel getSelectedIndex() may name a pack
    // other than the one in use; the result 0 tells the two cases apart.
    m_frame->endModal(0);
}

}
