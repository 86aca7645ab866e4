/*
 * Supplies the neutral defaults for operations and the two functions through which they reach the
 * working image. redo and undo fetch the current picture, pass it to apply or revert, and store
 * the result, so a subclass normally overrides only the latter two.
 */
#include "lumivex/history/operations/Operation.h"

#include "lumivex/image/WorkingImage.h"

#include "korvo/Errors.h"

namespace lvx {

using korvo::P;
using korvo::gui::IImage;

namespace {

// The ids handed out so far; GUI thread only.
int32_t operationCount = 0;

}

// IOperation is a virtual base, so this runs once per object and each operation uses up one id.
IOperation::IOperation() : id(++operationCount)
{
}

korvo::String COperationBase::getUndoDescription()
{
    return korvo::String::emptyUTF8();
}

korvo::String COperationBase::getRedoDescription()
{
    return korvo::String::emptyUTF8();
}

void COperationBase::redo()
{
    replaceWorkingPicture(apply(*currentWorkingPicture()));
}

void COperationBase::undo()
{
    replaceWorkingPicture(revert(*currentWorkingPicture()));
}

P<IImage> COperationBase::apply(IImage&)
{
    // With this default, redo ends in the error of replaceWorkingPicture and the working picture
    // stays.
    return nullptr;
}

P<IImage> COperationBase::revert(IImage&)
{
    return nullptr;
}

bool COperationBase::applyInPlace(IImage&)
{
    return false;
}

void COperationBase::writeXML(wxXmlNode&)
{
}

void COperationBase::readXML(const korvo::IURI*, wxXmlNode&)
{
}

P<IImage> currentWorkingPicture()
{
    const P<CWorkingImage>& working = CWorkingImage::getInstance();
    P<IImage> picture = working->getImage();
    if (!picture)
        throw korvo::CInvalidObjectStateError(korvo::String("no working picture"), working.get());
    return picture;
}

void replaceWorkingPicture(const P<IImage>& picture)
{
    if (!picture)
        throw korvo::CError(korvo::String("The operation gave no picture."));
    const P<CWorkingImage>& working = CWorkingImage::getInstance();
    // Whatever format an operation answers in, the working image receives the working format.
    const P<IImage> converted = working->convertToWorkingFormat(*picture);
    working->setImage(*converted);
}

}
