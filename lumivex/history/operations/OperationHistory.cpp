#include "lumivex/history/operations/OperationHistory.h"

#include "lumivex/history/operations/OperationElement.h"
#include "lumivex/history/operations/OperationFactories.h"
#include "lumivex/history/operations/OperationRotate.h"
#include "lumivex/image/PictureImage.h"
#include "lumivex/image/WorkingImage.h"
#include "lumivex/util/XmlTools.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/gui/image/RGBAImage.h"

#include <algorithm>
#include <limits>
#include <wx/xml/xml.h>

namespace lvx {

using korvo::P;
using korvo::gui::IImage;

namespace {

// A new picture in the working format holding the picture's pixels.
P<IImage> workingCopy(IImage& picture)
{
    const P<korvo::gui::IRGBAPixelFormat> format = CWorkingImage::getInstance()->getPixelFormat();
    if (!format)
        throw korvo::CInvalidObjectStateError(korvo::String("no working pixel format"),
                                              CWorkingImage::getInstance().get());
    return newPictureImageFrom(picture, *format);
}

P<IImage> mustHaveResult(P<IImage> picture)
{
    if (!picture)
        throw korvo::CError(korvo::String("The operation gave no picture."));
    return picture;
}

}

COperationHistory::COperationHistory() : originalImage(workingCopy(*currentWorkingPicture()))
{
}

COperationHistory::COperationHistory(P<IImage> original) : originalImage(std::move(original))
{
}

korvo::String COperationHistory::getUndoDescription()
{
    return korvo::String::emptyUTF8();
}

korvo::String COperationHistory::getRedoDescription()
{
    return korvo::String::emptyUTF8();
}

void COperationHistory::redo()
{
    if (!canRedo())
        return;
    const P<IImage> result =
        mustHaveResult(operations[static_cast<size_t>(currentIndex)]->apply(*currentWorkingPicture()));
    const P<IImage> converted = CWorkingImage::getInstance()->convertToWorkingFormat(*result);
    ++currentIndex;
    CWorkingImage::getInstance()->setImage(*converted);
}

void COperationHistory::undo()
{
    if (!canUndo())
        return;
    const int32_t index = currentIndex - 1;
    IOperation& operation = *operations[static_cast<size_t>(index)];
    P<IImage> result =
        operation.canUndo() ? mustHaveResult(operation.revert(*currentWorkingPicture())) : replay(original(), index);
    const P<IImage> converted = CWorkingImage::getInstance()->convertToWorkingFormat(*result);
    result = nullptr;
    currentIndex = index;
    CWorkingImage::getInstance()->setImage(*converted);
}

P<IImage> COperationHistory::apply(IImage& picture)
{
    const P<IImage> original = workingCopy(picture);
    P<IImage> result = replay(original, getOperationCount());
    originalImage = original;
    currentIndex = getOperationCount();
    return result;
}

P<IImage> COperationHistory::applyToOriginal()
{
    P<IImage> result = replay(original(), getOperationCount());
    currentIndex = getOperationCount();
    return result;
}

P<IImage> COperationHistory::revert(IImage&)
{
    P<IImage> copy = workingCopy(*original());
    currentIndex = 0;
    return copy;
}

const P<IImage>& COperationHistory::original()
{
    if (!originalImage)
        originalImage = mustHaveResult(reloadOriginal());
    return originalImage;
}

P<IImage> COperationHistory::reloadOriginal()
{
    throw korvo::CInvalidObjectStateError(korvo::String("The history holds no original picture."), this);
}

bool COperationHistory::applyInPlace(IImage&)
{
    return false;
}

P<IImage> COperationHistory::replay(const P<IImage>& original, int32_t count)
{
    // Operations never change their input, so the original picture is read
    // as it is; apply answers a new picture, which only the replay holds.
    // Each intermediate result is dropped as soon as the next one exists.
    P<IImage> picture = original;
    for (int32_t index = 0; index < count; ++index) {
        IOperation& operation = *operations[static_cast<size_t>(index)];
        if (picture.get() != original.get() && operation.applyInPlace(*picture))
            continue;
        picture = mustHaveResult(operation.apply(*picture));
    }
    if (picture.get() == original.get())
        return workingCopy(*original);
    return CWorkingImage::getInstance()->convertToWorkingFormat(*picture);
}

int32_t COperationHistory::addOperation(P<IOperation> operation)
{
    if (!operation)
        throw korvo::CInvalidArgError(korvo::String("operation"), korvo::String("COperationHistory::addOperation"));
    discardRedo();
    const int32_t operationId = operation->id;
    operations.push_back(std::move(operation));
    ++currentIndex;
    return operationId;
}

void COperationHistory::discardRedo()
{
    operations.resize(static_cast<size_t>(currentIndex));
    while (currentIndex >= 1) {
        auto* nested = korvo::cast<COperationHistory>(operations.back().get());
        if (!nested)
            return;
        nested->discardRedo();
        if (nested->canUndo() || nested->canRedo())
            return;
        --currentIndex;
        operations.pop_back();
    }
}

int64_t COperationHistory::rotationSum()
{
    int64_t sum = 0;
    for (int32_t index = 0; index < currentIndex; ++index) {
        IOperation* operation = operations[static_cast<size_t>(index)].get();
        if (auto* rotate = korvo::cast<COperationRotate>(operation))
            sum += rotate->getAngle();
        else if (auto* nested = korvo::cast<COperationHistory>(operation))
            sum += nested->rotationSum();
    }
    return sum;
}

int32_t COperationHistory::getRotationAngle()
{
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(rotationSum(), lowest, highest));
}

bool COperationHistory::hasNonRotateOperations()
{
    for (int32_t index = 0; index < currentIndex; ++index) {
        IOperation* operation = operations[static_cast<size_t>(index)].get();
        if (korvo::cast<COperationRotate>(operation))
            continue;
        if (auto* nested = korvo::cast<COperationHistory>(operation)) {
            if (nested->hasNonRotateOperations())
                return true;
            continue;
        }
        return true;
    }
    return false;
}

int32_t COperationHistory::idInForce() const
{
    return currentIndex == 0 ? 0 : operations[static_cast<size_t>(currentIndex - 1)]->id;
}

void COperationHistory::writeXML(wxXmlNode& parent)
{
    operations.resize(static_cast<size_t>(currentIndex));
    if (currentIndex >= 1) {
        wxXmlNode* element = appendOperationElement(parent, "list");
        for (const P<IOperation>& operation : operations)
            operation->writeXML(*element);
    }
    savedOperationId = idInForce();
}

void COperationHistory::readXML(const korvo::IURI* folder, wxXmlNode& element)
{
    readXMLAtDepth(folder, element, 1);
}

void COperationHistory::readXMLAtDepth(const korvo::IURI* folder, wxXmlNode& element, int32_t depth)
{
    savedOperationId = 0;
    for (wxXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString type = child->GetAttribute("type", "");
        if (type == "list") {
            // Each nesting costs stack in every later walk; hostile files
            // nest without end.
            if (depth >= maxReadDepth)
                continue;
            // A nested history takes its original picture when it is
            // applied; until then it shares this one's.
            const P<COperationHistory> nested = korvo::adopt(new COperationHistory(originalImage));
            nested->readXMLAtDepth(folder, *child, depth + 1);
            savedOperationId = addOperation(nested);
            continue;
        }
        const P<IOperation> operation = createOperationForType(fromWxString(type));
        if (!operation)
            continue;
        operation->readXML(folder, *child);
        savedOperationId = addOperation(operation);
    }
}

}
