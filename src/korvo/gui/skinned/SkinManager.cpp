#include "korvo/gui/skinned/SkinManager.h"

#include "korvo/ConstArray.h"

namespace korvo::gui::skin {

P<ISkinManager> ISkinManager::global;

CSkinManager::CSkinManager() : m_objects(createConstArray())
{
}

void CSkinManager::addObject(const IBase* object)
{
    m_objects->add(PC<IBase>(object));
}

bool CSkinManager::removeObject(const IBase* object)
{
    return m_objects->remove(object);
}

P<IConstEnum> CSkinManager::getObjects() const
{
    return m_objects->getConstEnum();
}

void CSkinManager::setSkinPackage(ISkinPackage* package)
{
    // Retains the new package before releasing the old: setting the current
    // package again must not free it.
    m_package = package;
}

P<ISkinPackage> CSkinManager::getSkinPackage() const
{
    return m_package;
}

PC<ISkinSet> CSkinManager::getSkinSet(const String& id) const
{
    return m_package ? m_package->getSkinSet(id) : PC<ISkinSet>();
}

}
