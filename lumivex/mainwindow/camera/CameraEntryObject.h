// TCameraEntryObject: what a camera's file object and its folder cursor share.
//
// An entry is a view over a platform file object: the camera's root folder
// (shown with the drive's icon and the camera's label as its name) or one of
// its pictures (with the picture's real "file" URI, and its name as the
// shell shows it: readable also when it is no UTF-8). Times, attributes and
// the icon are the platform object's.
#pragma once

#include "lumivex/util/FileNameText.h"

#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"

namespace lvx {

template <class TInterface>
class TCameraEntryObject : public korvo::CObject, public TInterface {
public:
    bool isContainer() override { return !m_file; }
    bool isFile() override { return m_file; }
    bool isFolder() override { return !m_file; }
    bool mayHaveSubFolders() override { return false; }
    bool isFileSystemAncestor() override { return true; }
    korvo::String getName() override { return m_name; }
    int64_t getSize() override { return m_file ? entry()->getSize() : 0; }
    int64_t getAccessTime() override { return entry()->getAccessTime(); }
    int64_t getModificationTime() override { return entry()->getModificationTime(); }
    int64_t getCreationTime() override { return entry()->getCreationTime(); }
    void setCreationTime(int64_t time) override { entry()->setCreationTime(time); }
    uint32_t getAttributes() override { return entry()->getAttributes(); }
    void setAttributes(uint32_t attributes) override { entry()->setAttributes(attributes); }
    korvo::P<korvo::IURI> getURI() override { return m_uri; }
    korvo::P<korvo::IURI> getIcon(bool opened) override { return entry()->getIcon(opened); }

protected:
    // A picture: its real URI and its name as it is shown.
    void showFile(korvo::P<korvo::IFileObject> platformObject)
    {
        m_uri = platformObject->getURI();
        m_name = readableFileName(platformObject->getName());
        m_file = true;
        m_platformObject = std::move(platformObject);
    }
    // A folder of the camera under its own camera URI.
    void showFolder(korvo::P<korvo::IURI> cameraURI, korvo::P<korvo::IFileObject> platformObject,
                    const korvo::String& name)
    {
        m_uri = std::move(cameraURI);
        m_name = name;
        m_file = false;
        m_platformObject = std::move(platformObject);
    }

private:
    // A cursor has no entry before its first step.
    korvo::IFileObject* entry()
    {
        if (!m_platformObject)
            throw korvo::CInvalidObjectStateError(korvo::String::fromLatin1("no entry before the first step"), this);
        return m_platformObject.get();
    }

    korvo::P<korvo::IURI> m_uri;
    korvo::P<korvo::IFileObject> m_platformObject;
    bool m_file = false;
    korvo::String m_name;
};

}
