/*
 * Records the correction of a drawn red pupil as redo and undo streams held in memory, then checks
 * an operation that reads those streams. The fixture swaps the global stream manager for one that
 * knows the memory streams and puts the old one back afterwards. Tests either hand the stream URIs
 * to the operation directly or let it read the names from an XML element, and then compare pixels.
 * Failures are checked through the log, because an operation that can't read its stream still
 * returns a picture.
 */
#include "lumivex/support/HistoryTestSupport.h"

#include "lumivex/history/operations/OperationFactories.h"
#include "lumivex/history/operations/OperationRedEye.h"
#include "lumivex/util/XmlTools.h"

#include "korvo/Cast.h"
#include "korvo/StreamManager.h"

#include "support/MemoryStreams.h"
#include "support/ScopedMutexFactory.h"

#include <cstring>
#include <wx/xml/xml.h>

namespace {

using namespace historytest;
using korvo::P;
using lvx::COperationRedEye;
using lvx::IOperation;

// A picture with a red pupil around (10, 10) on grey skin.
P<korvo::gui::IRGBAImage> redEyePicture()
{
    // Offsets up to a squared distance of 9 count as pupil: (13, 10) gives 9 and is red, (13, 11)
    // gives 10 and is skin. The third value of a pixel is its red, so the pupil starts at 210.
    return picturetest::makeImage(20, 20, 8, [](int32_t x, int32_t y) {
        const int32_t dx = x - 10;
        const int32_t dy = y - 10;
        return dx * dx + dy * dy <= 9 ? SPixel{40, 30, 210, 255} : SPixel{150, 160, 170, 255};
    });
}

// Members are initialised in the order they are declared, all before the constructor's body, so
// the stream factory exists when the body registers it.
class RedEyeOperation : public testing::Test {
protected:
    RedEyeOperation() : m_previousStreams(korvo::IStreamManager::global)
    {
        korvo::IStreamManager::global = korvo::adopt<korvo::IStreamManager>(new korvo::CStreamManager);
        korvo::IStreamManager::global->addStreamFactory(files);
    }
    // Runs before the members are destroyed, so the global manager is put back while the memory
    // streams still exist.
    ~RedEyeOperation() override { korvo::IStreamManager::global = m_previousStreams; }

    // Writes the streams of correcting the pupil into the two entries.
    void writeStreams(const std::string& redo, const std::string& undo)
    {
        // The remover is reached through the tool manager, not owned by the fixture. It is given
        // the picture before it writes, since the streams hold pixels of that picture.
        imgu::IRedEyeRemover* remover = lvx::CToolManager::getInstance()->redEyeRemover;
        remover->init(picture.get());
        remover->writeCircleUndoRedo(10, 10, 4, files->uriOf(redo).get(), files->uriOf(undo).get());
    }
    // Starts from an operation without files, so what it knows afterwards comes from the element
    // and the folder.
    P<IOperation> readOperation(const std::string& element)
    {
        const auto document = lvx::parseXmlDocument(element.data(), element.size());
        EXPECT_NE(document->GetRoot(), nullptr) << element;
        P<IOperation> operation = lvx::createRedEyeOperation(nullptr, nullptr);
        operation->readXML(folder.get(), *document->GetRoot());
        return operation;
    }
    static std::string named(const std::string& redo, const std::string& undo)
    {
        return "<operation type='redeye' version='1'><redo><uri value='" + redo + "'/></redo><undo><uri value='"
            + undo + "'/></undo></operation>";
    }

    // Holds a reference to the replaced manager until the destructor restores it.
    korvo::P<korvo::IStreamManager> m_previousStreams;
    testsupport::ScopedMutexFactory mutexes;
    ScopedDiskServices services;
    const P<testsupport::CMemoryStreamFactory> files = korvo::adopt(new testsupport::CMemoryStreamFactory);
    const P<korvo::IURI> folder = korvo::createURI(korvo::String("memory:/backup/"));
    P<korvo::gui::IRGBAImage> picture = redEyePicture();
    ScopedWorkingPicture working{picture};
};

// A failed read would also leave the pixels equal, so the drop in red and the empty log together
// show that the streams were really used.
TEST_F(RedEyeOperation, appliesTheRedoPixelsAndRestoresTheUndoPixels)
{
    writeStreams("/backup/redeye0000ABCD.redo", "/backup/redeye0000ABCD.undo");
    const P<IOperation> operation = lvx::createRedEyeOperation(files->uriOf("/backup/redeye0000ABCD.redo"),
                                                               files->uriOf("/backup/redeye0000ABCD.undo"));
    EXPECT_TRUE(operation->canUndo());
    EXPECT_TRUE(operation->canRedo());
    EXPECT_EQ(testsupport::utf8(operation->getUndoDescription()), "Correct Red Eyes");
    // Copied before applying, to show that apply returns a new picture and leaves its argument
    // alone.
    const std::vector<SPixel> before = pixelsOf(*picture);
    const P<korvo::gui::IImage> corrected = operation->apply(*picture);
    // The pupil's red must fall below its drawn 210, while the corner at (0, 0), a squared
    // distance of 200 from the centre, must keep its skin colour.
    EXPECT_LT(pixelAt(*corrected, 10, 10).red, 210);
    EXPECT_EQ(pixelAt(*corrected, 0, 0), pixelAt(*picture, 0, 0));
    EXPECT_EQ(pixelsOf(*picture), before);
    EXPECT_EQ(pixelsOf(*operation->revert(*corrected)), before);
    EXPECT_EQ(services.log->entries.size(), 0u);
}

// The earlier step counts how often it is applied. Undoing by replaying the history would apply it
// a second time, so a count of 1 shows that the undo stream was used instead.
TEST_F(RedEyeOperation, undoInAHistoryNeedsNoReplay)
{
    writeStreams("/backup/a.redo", "/backup/a.undo");
    const P<lvx::COperationHistory> history = lvx::createOperationHistory();
    // A step that changes nothing, so the streams of the picture fit.
    const P<CStepOperation> before = stepOperation(0);
    history->addOperation(before);
    // This is the one application that the count at the end allows for.
    before->redo();
    const P<IOperation> redEye =
        lvx::createRedEyeOperation(files->uriOf("/backup/a.redo"), files->uriOf("/backup/a.undo"));
    history->addOperation(redEye);
    redEye->redo();
    EXPECT_LT(pixelAt(*ScopedWorkingPicture::current(), 10, 10).red, 210);
    history->undo();
    EXPECT_EQ(before->applyCount, 1);
    EXPECT_EQ(pixelsOf(*ScopedWorkingPicture::current()), pixelsOf(*picture));
}

// Neither stream exists. Apply still returns a separate image with the same pixels, and apply and
// revert each add one log entry under their own name.
TEST_F(RedEyeOperation, logsAMissingFileAndLeavesThePicture)
{
    const P<IOperation> operation =
        lvx::createRedEyeOperation(files->uriOf("/backup/gone.redo"), files->uriOf("/backup/gone.undo"));
    const P<korvo::gui::IImage> applied = operation->apply(*picture);
    EXPECT_NE(applied.get(), static_cast<korvo::gui::IImage*>(picture.get()));
    EXPECT_EQ(pixelsOf(*applied), pixelsOf(*picture));
    operation->revert(*picture);
    // An exact total of 2, so that the two entries looked for below are the only ones.
    ASSERT_EQ(services.log->entries.size(), 2u);
    EXPECT_EQ(services.entriesWith("lvx: Exception during 'COperationRedEye::redoAll' ("), 1);
    EXPECT_EQ(services.entriesWith("lvx: Exception during 'COperationRedEye::undoAll' ("), 1);
}

// Only the bare file name is written, so a history can be read back from another folder: files
// named under /elsewhere come back under /backup.
TEST_F(RedEyeOperation, writesNamesAndReadsThemInTheBackupFolder)
{
    const P<IOperation> written = lvx::createRedEyeOperation(files->uriOf("/elsewhere/redeye12345678.redo"),
                                                             files->uriOf("/elsewhere/redeye12345678.undo"));
    wxXmlNode parent(wxXML_ELEMENT_NODE, "list");
    written->writeXML(parent);
    wxXmlNode* element = parent.GetChildren();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetAttribute("type"), "redeye");
    EXPECT_EQ(element->GetAttribute("version"), "1");
    wxXmlNode* redo = lvx::findXmlChild(element, "redo");
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(lvx::findXmlChild(redo, "uri")->GetAttribute("value"), "redeye12345678.redo");
    EXPECT_EQ(redo->GetNext()->GetName(), "undo");

    // Built without files, so the URIs checked below can only come from the element and the
    // folder.
    const P<IOperation> read = lvx::createRedEyeOperation(nullptr, nullptr);
    read->readXML(folder.get(), *element);
    auto* redEye = korvo::cast<COperationRedEye>(read.get());
    EXPECT_EQ(testsupport::textOf(redEye->getRedoFile().get()), "memory:/backup/redeye12345678.redo");
    EXPECT_EQ(testsupport::textOf(redEye->getUndoFile().get()), "memory:/backup/redeye12345678.undo");
}

// The operation still offers undo and redo without any file. The gap shows only on applying, as
// one log entry and an unchanged picture.
TEST_F(RedEyeOperation, anElementWithoutFilesLeavesPicturesUnchanged)
{
    const P<IOperation> operation = readOperation("<operation type='redeye'/>");
    EXPECT_TRUE(operation->canRedo());
    EXPECT_TRUE(operation->canUndo());
    EXPECT_EQ(pixelsOf(*operation->apply(*picture)), pixelsOf(*picture));
    EXPECT_EQ(services.entriesWith("COperationRedEye::redoAll"), 1);
}

// Guards against file names from the history file reaching outside the
// backup folder.
TEST_F(RedEyeOperation, refusesNamesThatAreNotBareFileNames)
{
    // From /backup, "../secret.redo" leads to this file. Its presence means that a refusal can't
    // be mistaken for a file that is simply missing.
    files->setFile("/secret.redo", std::string("not a stream"));
    writeStreams("/backup/good.redo", "/backup/good.undo");
    for (const std::string name :
         {"../secret.redo", "/secret.redo", "sub/good.redo", "..\\secret.redo", "..", "."}) {
        // Emptied for each name, since the entries are counted per name below.
        services.log->entries.clear();
        const P<IOperation> operation = readOperation(named(name, "good.undo"));
        auto* redEye = korvo::cast<COperationRedEye>(operation.get());
        // A refused name leaves the folder itself as the redo file, while the valid undo name
        // beside it is still taken.
        EXPECT_EQ(testsupport::textOf(redEye->getRedoFile().get()), "memory:/backup/") << name;
        EXPECT_EQ(testsupport::textOf(redEye->getUndoFile().get()), "memory:/backup/good.undo") << name;
        EXPECT_EQ(pixelsOf(*operation->apply(*picture)), pixelsOf(*picture)) << name;
        EXPECT_EQ(services.entriesWith("COperationRedEye::readXML"), 1) << name;
        // Reading logged the refusal; applying then logs once more, because the folder is no
        // stream.
        EXPECT_EQ(services.entriesWith("COperationRedEye::redoAll"), 1) << name;
    }
    // The same streams work under a plain name, so the failures above come from the names.
    const P<IOperation> good = readOperation(named("good.redo", "good.undo"));
    EXPECT_LT(pixelAt(*good->apply(*picture), 10, 10).red, 210);
}

}
