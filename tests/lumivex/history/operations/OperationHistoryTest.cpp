/*
 * Drives an operation history and the working picture together and checks that they stay in step.
 * Adding an operation moves the history's index, while a separate redo on the operation changes
 * the picture. Undo then goes one of two ways, by the operation's own revert or by replaying the
 * earlier operations from the history's copy of the original picture, and the tests check pixels,
 * indexes and object identity after both. A second fixture adds an XML node, into which histories
 * are written and from which they are read back.
 */
#include "lumivex/support/HistoryTestSupport.h"

#include "lumivex/history/operations/OperationFactories.h"
#include "lumivex/history/operations/OperationHistory.h"
#include "lumivex/history/operations/OperationRotate.h"
#include "lumivex/util/XmlTools.h"

#include "korvo/Cast.h"

#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace {

using namespace historytest;
using korvo::P;
using lvx::COperationHistory;
using lvx::IOperation;

// The first pixel of the picture starts with blue 10 and a step operation of n adds n to it, so
// one number tells which steps are in force: 10 + 1 + 8 means that steps 1 and 8 are applied and
// the others are not.
class OperationHistory : public testing::Test {
protected:
    // The blue byte of the working picture's first pixel.
    static int32_t currentBlue() { return pixelAt(*ScopedWorkingPicture::current(), 0, 0).blue; }
    // Records the operation and applies it to the working picture, as the
    // image processor does.
    void perform(const P<IOperation>& operation)
    {
        // Recording leaves the pixels alone, so the redo below is the one application. If
        // addOperation applied the operation too, step 1 would take blue from 10 to 12 instead of
        // 11.
        history->addOperation(operation);
        operation->redo();
    }

    // Members are built in the order of their declaration and destroyed in reverse, so the working
    // picture is in place before the history is created and goes away after it. Keep this order:
    // the history takes its original from the working picture.
    ScopedWorkingPicture picture{samplePicture()};
    P<COperationHistory> history = lvx::createOperationHistory();
};

TEST_F(OperationHistory, startsWithNothingToDo)
{
    EXPECT_FALSE(history->canUndo());
    EXPECT_FALSE(history->canRedo());
    EXPECT_EQ(history->getRotationAngle(), 0);
    EXPECT_FALSE(history->hasNonRotateOperations());
    EXPECT_EQ(history->getUndoDescription(), korvo::String(""));
    // The original picture is a copy, not the working picture itself.
    EXPECT_NE(history->getOriginalImage().get(), ScopedWorkingPicture::current().get());
    EXPECT_EQ(pixelsOf(*history->getOriginalImage()), pixelsOf(*ScopedWorkingPicture::current()));
}

// The original of a whole picture was copied into small pages, one page
// fault per 4 KiB.
TEST(OperationHistoryOriginal, copiesLargePicturesIntoLargeBuffers)
{
    // A plain TEST has no fixture members, so the working picture must be set here, again before
    // the history is created. At four bytes a pixel, 2048 x 1024 comes to 8 MiB.
    const ScopedWorkingPicture picture{samplePicture(2048, 1024)};
    const P<COperationHistory> history = lvx::createOperationHistory();
    const P<korvo::gui::IImage> original = history->getOriginalImage();
    // Ends the test if the history hands out the working picture itself, because the buffer and
    // pixel checks below would then say nothing about the copy.
    ASSERT_NE(original.get(), ScopedWorkingPicture::current().get());
    EXPECT_TRUE(picturetest::isOnAHugePage(dynamic_cast<korvo::gui::IRGBAImage&>(*original).getData()));
    // The last pixel shows that the copy reaches the end of the buffer.
    EXPECT_EQ(pixelAt(*original, 2047, 1023), pixelAt(*ScopedWorkingPicture::current(), 2047, 1023));
}

TEST_F(OperationHistory, givesEveryOperationANewId)
{
    const P<IOperation> first = lvx::createSepiaOperation();
    const P<IOperation> second = lvx::createRotateOperation(90);
    EXPECT_GT(first->id, 0);
    // Ids are consecutive, so nothing that takes an id may be created between these two
    // operations. The history has an id of its own because it can be an operation inside another
    // history.
    EXPECT_EQ(second->id, first->id + 1);
    EXPECT_GT(history->id, 0);
    EXPECT_EQ(history->addOperation(first), first->id);
}

TEST_F(OperationHistory, addingAfterUndosDropsTheUndoneOperations)
{
    // The undo and redo after each step must cancel out. With steps 1, 2 and 4 blue goes 11, 13,
    // 17, and a redo that applied a step twice would show up in the sum.
    for (int32_t step : {1, 2, 4}) {
        perform(stepOperation(step));
        history->undo();
        history->redo();
    }
    EXPECT_EQ(currentBlue(), 10 + 7);
    history->undo();
    history->undo();
    EXPECT_EQ(currentBlue(), 10 + 1);
    EXPECT_TRUE(history->canRedo());
    // Steps 2 and 4 are undone at this point. Adding step 8 drops both, which leaves steps 1 and 8
    // in the list and makes 10 + 1 + 8 = 19.
    perform(stepOperation(8));
    EXPECT_FALSE(history->canRedo());
    EXPECT_EQ(history->getOperationCount(), 2);
    EXPECT_EQ(currentBlue(), 10 + 1 + 8);
}

TEST_F(OperationHistory, undoesByRevertingOrByReplayingFromTheOriginal)
{
    const P<CStepOperation> earlier = stepOperation(3);
    // The second argument makes this step able to revert itself. The other two cannot, so the
    // history has to replay in order to undo them.
    const P<CStepOperation> undoable = stepOperation(5, true);
    const P<CStepOperation> replayed = stepOperation(7);
    for (const P<CStepOperation>& operation : {earlier, undoable, replayed})
        perform(operation);
    EXPECT_EQ(currentBlue(), 25);
    // Undoing step 7 starts again from blue 10 and applies 3 and 5, giving 18. Both earlier
    // operations reach an apply count of 2, while the undone one stays at 1.
    history->undo();
    // Replay: the two operations before it, from the original picture.
    EXPECT_EQ(currentBlue(), 18);
    EXPECT_EQ(earlier->applyCount, 2);
    EXPECT_EQ(undoable->applyCount, 2);
    EXPECT_EQ(replayed->applyCount, 1);
    // Step 5 takes itself back, 18 - 5 = 13. The apply count of the earlier step stays at 2, which
    // tells this road from a replay that would give the same pixels.
    history->undo();
    // Revert: no replay.
    EXPECT_EQ(currentBlue(), 13);
    EXPECT_EQ(undoable->revertCount, 1);
    EXPECT_EQ(earlier->applyCount, 2);
}

TEST_F(OperationHistory, undoThenRedoGivesTheSamePixels)
{
    for (const P<IOperation>& operation :
         {lvx::createSepiaOperation(), lvx::createRotateOperation(90), lvx::createInverseOperation()})
        perform(operation);
    const std::vector<SPixel> done = pixelsOf(*ScopedWorkingPicture::current());
    // The first undo replays sepia and the turn, as inverse has no revert. The second turns the
    // picture back, from 2 x 3 to 3 x 2, and leaves sepia in force.
    history->undo();
    history->undo();
    EXPECT_EQ(ScopedWorkingPicture::current()->getSize(), (korvo::CSize{3, 2}));
    history->redo();
    history->redo();
    EXPECT_EQ(pixelsOf(*ScopedWorkingPicture::current()), done);
}

// Guards against undo and redo moving the index out of the list when there
// is nothing to undo or redo.
TEST_F(OperationHistory, undoAndRedoWithNothingToDoChangeNothing)
{
    const P<korvo::gui::IImage> before = ScopedWorkingPicture::current();
    history->undo();
    EXPECT_EQ(history->getCurrentIndex(), 0);
    perform(stepOperation(1));
    EXPECT_EQ(history->getCurrentIndex(), 1);
    // Holding the picture in a pointer keeps it alive, so the identity check below cannot be met
    // by a new picture at a reused address.
    const P<korvo::gui::IImage> done = ScopedWorkingPicture::current();
    history->redo();
    EXPECT_EQ(history->getCurrentIndex(), 1);
    EXPECT_EQ(ScopedWorkingPicture::current().get(), done.get());
    // One undo more than there are operations: the second has to leave the index at 0 and not take
    // it to -1.
    history->undo();
    history->undo();
    EXPECT_EQ(history->getCurrentIndex(), 0);
    EXPECT_FALSE(history->canUndo());
    EXPECT_EQ(pixelsOf(*ScopedWorkingPicture::current()), pixelsOf(*before));
}

// Guards against a failing operation leaving the index moved, the original
// picture replaced or the working picture changed.
TEST_F(OperationHistory, aFailingOperationLeavesTheHistoryAsItWas)
{
    const P<CStepOperation> first = stepOperation(1);
    const P<CStepOperation> second = stepOperation(2);
    perform(first);
    perform(second);
    const P<korvo::gui::IImage> original = history->getOriginalImage();
    P<korvo::gui::IImage> working = ScopedWorkingPicture::current();

    // The replay of the undo fails.
    first->throws = true;
    // Undoing the second step means replaying the first, which throws. The index must still be 2
    // and the working picture the same object, so a new picture may be put in place once the whole
    // replay has succeeded, not before.
    EXPECT_THROW(history->undo(), korvo::CError);
    EXPECT_EQ(history->getCurrentIndex(), 2);
    EXPECT_EQ(ScopedWorkingPicture::current().get(), working.get());

    first->throws = false;
    history->undo();
    EXPECT_EQ(currentBlue(), 11);
    working = ScopedWorkingPicture::current();
    second->throws = true;
    // Step 1 is in force and step 2 fails while being redone, so the index has to stay at 1 and
    // must not count the failed step.
    EXPECT_THROW(history->redo(), korvo::CError);
    EXPECT_EQ(history->getCurrentIndex(), 1);
    EXPECT_EQ(ScopedWorkingPicture::current().get(), working.get());

    // The second step is undone but still in the list. It still throws here, which shows that
    // apply runs the whole list and not just the operations up to the index.
    EXPECT_THROW(history->apply(*samplePicture(5, 5)), korvo::CError);
    EXPECT_EQ(history->getCurrentIndex(), 1);
    EXPECT_EQ(history->getOriginalImage().get(), original.get());
    EXPECT_EQ(ScopedWorkingPicture::current().get(), working.get());

    second->throws = false;
    // The same history must go on working after three failures: redo gives 10 + 1 + 2 = 13, and
    // two undos lead back to 10.
    history->redo();
    EXPECT_EQ(currentBlue(), 13);
    history->undo();
    history->undo();
    EXPECT_EQ(currentBlue(), 10);
}

TEST_F(OperationHistory, appliesEverythingToANewOriginalAndRevertsToIt)
{
    // The steps are recorded without being applied to the working picture. Their effect is first
    // seen in the result of apply, 10 + 1 + 2 = 13.
    history->addOperation(stepOperation(1));
    history->addOperation(stepOperation(2));
    const P<korvo::gui::IRGBAImage> other = samplePicture(4, 4);
    const P<korvo::gui::IImage> applied = history->apply(*other);
    EXPECT_EQ(history->getCurrentIndex(), 2);
    EXPECT_EQ(pixelAt(*applied, 0, 0).blue, 13);
    EXPECT_EQ(history->getOriginalImage()->getSize(), (korvo::CSize{4, 4}));
    // The history must copy the picture it is given. If it kept the caller's object, later changes
    // to that object would also change the starting point of every replay.
    EXPECT_NE(history->getOriginalImage().get(), other.get());
    const P<korvo::gui::IImage> reverted = history->revert(*applied);
    EXPECT_EQ(history->getCurrentIndex(), 0);
    EXPECT_EQ(pixelsOf(*reverted), pixelsOf(*other));
    // The caller gets a picture of its own here as well, so working on the result cannot reach the
    // history's original.
    EXPECT_NE(reverted.get(), history->getOriginalImage().get());
}

TEST_F(OperationHistory, replayGivesThePixelsOfTheStepByStepRoad)
{
    // Colour operations first and in a row (they may work in place on the
    // replay's own picture), turns between them, an operation that only
    // answers new pictures, and a picture with alpha of its own.
    const P<korvo::gui::IRGBAImage> source = samplePicture(67, 131);
    // Takes over from the fixture's small picture and must come before the new history, whose
    // original is then this 67 x 131 picture.
    const ScopedWorkingPicture working{source};
    const P<COperationHistory> steps = lvx::createOperationHistory();
    const P<korvo::gui::IImage> original = steps->getOriginalImage();
    const std::vector<SPixel> originalPixels = pixelsOf(*original);
    const P<IOperation> operations[] = {
        lvx::createSepiaOperation(),
        lvx::createInverseOperation(),
        lvx::createRotateOperation(90),
        lvx::createGreyScaleOperation(),
        stepOperation(3),
        lvx::createInverseOperation(),
        lvx::createRotateOperation(-180),
        lvx::createSepiaOperation(),
    };
    std::vector<std::vector<SPixel>> afterEachStep;
    // Opacity is kept beside the pixels because it is a flag of the picture: a replay could give
    // the same bytes and still lose it.
    std::vector<bool> opaqueAfterEachStep;
    for (const P<IOperation>& operation : operations) {
        steps->addOperation(operation);
        operation->redo();
        afterEachStep.push_back(pixelsOf(*ScopedWorkingPicture::current()));
        opaqueAfterEachStep.push_back(ScopedWorkingPicture::current()->isOpaque());
    }
    // Undo replays the operations before the one undone from the original.
    for (size_t count = afterEachStep.size() - 1; count >= 1; --count) {
        steps->undo();
        EXPECT_EQ(pixelsOf(*ScopedWorkingPicture::current()), afterEachStep[count - 1]) << count;
        EXPECT_EQ(ScopedWorkingPicture::current()->isOpaque(), opaqueAfterEachStep[count - 1]) << count;
    }
    // A history applied to a new picture replays everything.
    const P<korvo::gui::IImage> applied = steps->apply(*source);
    EXPECT_EQ(pixelsOf(*applied), afterEachStep.back());
    // Catches a replay that works in place on the original itself instead of on a picture of its
    // own.
    EXPECT_EQ(pixelsOf(*original), originalPixels);
    EXPECT_EQ(pixelsOf(*steps->getOriginalImage()), originalPixels);
}

TEST_F(OperationHistory, sumsTheRotationsInForce)
{
    // The sum covers the operations up to the index and is not reduced to one full turn: four
    // quarter turns give 360. Two turns of 2000000000 would make 4000000000, which does not fit 32
    // bits, so the sum stops at 2147483647 instead of wrapping to a negative angle.
    const struct {
        std::vector<int32_t> angles;
        int32_t undos;
        int32_t expected;
    } cases[] = {
        {{90, 90, -90}, 0, 90},
        {{90, 90, -90}, 1, 180},
        {{90, 90, 90, 90}, 0, 360},
        {{-90}, 0, -90},
        {{2000000000, 2000000000}, 0, 2147483647},
    };
    for (const auto& c : cases) {
        const P<COperationHistory> rotations = lvx::createOperationHistory();
        for (int32_t angle : c.angles)
            rotations->addOperation(lvx::createRotateOperation(angle));
        for (int32_t undo = 0; undo < c.undos; ++undo)
            rotations->undo();
        EXPECT_EQ(rotations->getRotationAngle(), c.expected) << c.angles.size() << " " << c.undos;
        EXPECT_FALSE(rotations->hasNonRotateOperations());
    }
    // Nested rotations count up to the nested history's own index.
    const P<COperationHistory> nested = lvx::createOperationHistory();
    nested->addOperation(lvx::createRotateOperation(90));
    nested->addOperation(lvx::createRotateOperation(180));
    nested->undo();
    history->addOperation(lvx::createRotateOperation(-90));
    history->addOperation(nested);
    // The nested history counts 90, since its 180 is undone, and -90 + 90 = 0.
    EXPECT_EQ(history->getRotationAngle(), 0);
}

TEST_F(OperationHistory, findsChangesOtherThanRotations)
{
    const P<COperationHistory> emptyInner = lvx::createOperationHistory();
    const P<COperationHistory> holdingEmpty = lvx::createOperationHistory();
    // A history that holds nothing but an empty history has no change to report, so the search has
    // to look into nested histories and may not count the nested history itself as a change.
    holdingEmpty->addOperation(emptyInner);
    history->addOperation(lvx::createRotateOperation(90));
    history->addOperation(holdingEmpty);
    EXPECT_FALSE(history->hasNonRotateOperations());

    const P<COperationHistory> withSepia = lvx::createOperationHistory();
    withSepia->addOperation(lvx::createSepiaOperation());
    history->addOperation(withSepia);
    EXPECT_TRUE(history->hasNonRotateOperations());
    // The outer index does not move here. The answer changes because it is worked out from the
    // nested history's current state, so it must not be remembered from the earlier call.
    withSepia->undo();
    EXPECT_FALSE(history->hasNonRotateOperations());

    const P<COperationHistory> plain = lvx::createOperationHistory();
    plain->addOperation(lvx::createOptimizeOperation());
    EXPECT_TRUE(plain->hasNonRotateOperations());
}

TEST_F(OperationHistory, discardsEmptyPanelHistoriesOnly)
{
    history->addOperation(stepOperation(1));
    const P<COperationHistory> kept = lvx::createOperationHistory();
    kept->addOperation(stepOperation(2));
    history->addOperation(kept);
    // A panel visit in which nothing was done, holding another such visit.
    const P<COperationHistory> inner = lvx::createOperationHistory();
    const P<COperationHistory> empty = lvx::createOperationHistory();
    empty->addOperation(inner);
    history->addOperation(empty);
    // Nothing is undone in the outer history, so this call removes just the empty visit. The index
    // has to follow the shorter list, from 3 to 2, or it would point past the end.
    history->discardRedo();
    EXPECT_EQ(history->getOperationCount(), 2);
    EXPECT_EQ(history->getCurrentIndex(), 2);
    EXPECT_EQ(history->getOperation(1).get(), static_cast<IOperation*>(kept.get()));

    // A nested history whose operations were all undone goes as well.
    kept->undo();
    history->discardRedo();
    EXPECT_EQ(history->getOperationCount(), 1);
    EXPECT_EQ(history->getCurrentIndex(), 1);
}

class OperationHistoryXml : public OperationHistory {
protected:
    // Written elements become children of this node, which frees them in its destructor, so the
    // tests delete nothing.
    wxXmlNode parent{wxXML_ELEMENT_NODE, "operationhistory"};
};

TEST_F(OperationHistoryXml, writesNothingWithoutAnOperationInForce)
{
    history->writeXML(parent);
    EXPECT_EQ(parent.GetChildren(), nullptr);
    history->addOperation(lvx::createSepiaOperation());
    history->undo();
    // Not even an empty list element may be written when the index is 0.
    history->writeXML(parent);
    EXPECT_EQ(parent.GetChildren(), nullptr);
    // The undone operation is gone from memory too.
    EXPECT_EQ(history->getOperationCount(), 0);
}

TEST_F(OperationHistoryXml, writesAListOfItsOperationsInForce)
{
    history->addOperation(lvx::createRotateOperation(-90));
    history->addOperation(lvx::createSepiaOperation());
    history->addOperation(lvx::createGreyScaleOperation());
    // The undone greyscale must be missing from the XML, and writing also drops it from the list,
    // hence the count of 2 at the end.
    history->undo();
    history->writeXML(parent);
    wxXmlNode* list = parent.GetChildren();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), "operation");
    EXPECT_EQ(list->GetAttribute("type"), "list");
    EXPECT_EQ(list->GetAttribute("version"), "1");
    wxXmlNode* rotate = list->GetChildren();
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->GetAttribute("type"), "rotate");
    EXPECT_EQ(rotate->GetAttribute("angledegrees"), "-90");
    ASSERT_NE(rotate->GetNext(), nullptr);
    EXPECT_EQ(rotate->GetNext()->GetAttribute("type"), "sepia");
    EXPECT_EQ(rotate->GetNext()->GetNext(), nullptr);
    EXPECT_EQ(history->getOperationCount(), 2);
}

TEST_F(OperationHistoryXml, readsKnownTypesAndSkipsOthers)
{
    // The list's version of 7 does not stop the reading. Of the five children two are taken, the
    // turn and a single sepia, and the rest are passed over without an error.
    const char text[] = "<operation type='list' version='7'>"
                        "<operation type='rotate' version='1' angledegrees='90'/>"
                        "<operation type='cartoon' version='1'/>"
                        "<anything type='sepia'/>"
                        "<operation type='Sepia'/><operation/>"
                        "</operation>";
    // The size leaves out the terminating null character of the array. The document owns the
    // nodes, so it has to stay alive as long as its root is read.
    const auto document = lvx::parseXmlDocument(text, sizeof text - 1);
    ASSERT_NE(document->GetRoot(), nullptr);
    history->readXML(nullptr, *document->GetRoot());
    ASSERT_EQ(history->getOperationCount(), 2);
    EXPECT_EQ(history->getCurrentIndex(), 2);
    auto* rotate = korvo::cast<lvx::COperationRotate>(history->getOperation(0).get());
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->getAngle(), 90);
    EXPECT_EQ(history->getOperation(1)->getUndoDescription(), korvo::String("Sepia"));
    EXPECT_EQ(history->getRotationAngle(), 90);
    // Reading appends after the operations already in force.
    history->readXML(nullptr, *document->GetRoot());
    EXPECT_EQ(history->getOperationCount(), 4);
}

TEST_F(OperationHistoryXml, writesAndReadsBackEveryType)
{
    // The nested history makes the writer and the reader go through a list within a list.
    const P<COperationHistory> nested = lvx::createOperationHistory();
    nested->addOperation(lvx::createInverseOperation());
    nested->addOperation(lvx::createRotateOperation(270));
    const P<korvo::IURI> folder = korvo::createURI(korvo::String("file:///backups/"));
    for (const P<IOperation>& operation :
         {lvx::createGreyScaleOperation(), lvx::createSepiaOperation(), lvx::createInverseOperation(),
          lvx::createOptimizeOperation(), lvx::createRotateOperation(-90),
          lvx::createRedEyeOperation(korvo::createURI(korvo::String("file:///backups/redeyeAB12CD34.redo")),
                                     korvo::createURI(korvo::String("file:///backups/redeyeAB12CD34.undo"))),
          P<IOperation>(nested)})
        history->addOperation(operation);
    history->writeXML(parent);

    const P<COperationHistory> read = lvx::createOperationHistory();
    // The folder is the one that holds both red-eye files above, so the reader has what it needs
    // to find them again.
    read->readXML(folder.get(), *parent.GetChildren());
    ASSERT_EQ(read->getOperationCount(), 7);
    wxXmlNode written{wxXML_ELEMENT_NODE, "operationhistory"};
    // Writing the history that was read and comparing the two texts covers attributes that have no
    // getter used here, such as the red-eye file names.
    read->writeXML(written);
    const auto text = [](wxXmlNode& node) {
        wxXmlDocument document;
        // A document deletes its root, and the nodes passed in belong to the fixture or the stack,
        // so it gets a deep copy.
        document.SetRoot(new wxXmlNode(node));
        wxString out;
        wxStringOutputStream stream(&out);
        document.Save(stream);
        return out.ToStdString();
    };
    EXPECT_EQ(text(written), text(parent));
    // The nested 270 counts too, so the sum is 180.
    EXPECT_EQ(read->getRotationAngle(), -90 + 270);
    EXPECT_TRUE(read->hasNonRotateOperations());
}

// Guards against hostile history files nesting "list" elements deeper than
// any walk of the history should go.
TEST_F(OperationHistoryXml, cutsNestingAtItsLimit)
{
    // Each level holds a sepia first and the next list second. The forty levels have to be more
    // than maxReadDepth, or the cut would not show.
    std::string text;
    for (int32_t depth = 0; depth < 40; ++depth)
        text += "<operation type='list'><operation type='sepia'/>";
    for (int32_t depth = 0; depth < 40; ++depth)
        text += "</operation>";
    const auto document = lvx::parseXmlDocument(text.data(), text.size());
    ASSERT_NE(document->GetRoot(), nullptr);
    history->readXML(nullptr, *document->GetRoot());
    // The history itself is level 1, as the root list is read into it.
    int32_t levels = 1;
    for (COperationHistory* level = history.get();;) {
        ASSERT_EQ(korvo::cast<lvx::COperationHistory>(level->getOperation(0).get()), nullptr);
        // A level with a sepia and no further list is where the reader stopped. The sepia of that
        // deepest level is still kept.
        if (level->getOperationCount() == 1)
            break;
        ASSERT_EQ(level->getOperationCount(), 2);
        level = korvo::cast<COperationHistory>(level->getOperation(1).get());
        ASSERT_NE(level, nullptr);
        ++levels;
    }
    EXPECT_EQ(levels, COperationHistory::maxReadDepth);
    EXPECT_TRUE(history->hasNonRotateOperations());
}

}
