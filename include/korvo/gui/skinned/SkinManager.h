// The skin manager holds the current skin package and answers the skinned
// controls' skin-set look-ups. The one manager of the process is
// ISkinManager::global, set while the skinned window system's package is
// started and null otherwise.
//
// The object list keeps any objects the program wants to live as long as the
// skins do; nothing reads it. No lock: GUI thread only.
#pragma once

#include "korvo/Array.h"
#include "korvo/Enumerations.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/skinned/Skin.h"
#include "korvo/gui/skinned/SkinPackage.h"

namespace korvo::gui::skin {

class ISkinManager : public virtual IBase {
public:
    static P<ISkinManager> global;

    // Keeps a reference to the object.
    virtual void addObject(const IBase* object) = 0;
    // Whether the object was in the list.
    virtual bool removeObject(const IBase* object) = 0;
    virtual P<IConstEnum> getObjects() const = 0;
    // Keeps the package (null allowed) and lets the previous one go.
    virtual void setSkinPackage(ISkinPackage* package) = 0;
    virtual P<ISkinPackage> getSkinPackage() const = 0;
    // Null without a current package or when it has no set of that id.
    virtual PC<ISkinSet> getSkinSet(const String& id) const = 0;
};

class CSkinManager : public CObject, public ISkinManager {
public:
    CSkinManager();

    void addObject(const IBase* object) override;
    bool removeObject(const IBase* object) override;
    P<IConstEnum> getObjects() const override;
    void setSkinPackage(ISkinPackage* package) override;
    P<ISkinPackage> getSkinPackage() const override;
    PC<ISkinSet> getSkinSet(const String& id) const override;

private:
    P<IConstArray> m_objects;
    P<ISkinPackage> m_package;
};

}
