// Observable value lists: a value list that tells its listeners when set,
// remove and clear change it. Every window keeps its properties in one and
// listens to it.
//
// Only set, remove and clear notify; the typed setters and assign go
// straight to the stored entries and tell no one. Listeners are called after
// the change, on the calling thread, from the newest registered to the
// oldest (see FrailArray.h for additions and removals during a walk), with
// the list and the name exactly as the caller gave it. No locks.
#pragma once

#include "korvo/CValueList.h"
#include "korvo/FrailArray.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"

namespace korvo {

class IObservableValueList;

class IValueListListener : public virtual IBase {
public:
    virtual void valueChanged(IObservableValueList* list, const String& name) = 0;
    virtual void valueAdded(IObservableValueList* list, const String& name) = 0;
    virtual void valueRemoved(IObservableValueList* list, const String& name) = 0;
    virtual void valuesCleared(IObservableValueList* list) = 0;
};

class IObservableValueList : public virtual IValueList {
public:
    using IValueList::assign;

    // Registers the listener and holds a reference to it until it is removed.
    virtual void addKeptValueListListener(IValueListListener* listener) = 0;
    // Registers the listener without a reference: remove it before it goes.
    virtual void addValueListListener(IValueListListener* listener) = 0;
    // True when it was registered.
    virtual bool removeValueListListener(IValueListListener* listener) = 0;
    // Copies the other's entries as assign does, telling no listener.
    virtual IObservableValueList& assign(const IObservableValueList& other) = 0;
};

class CObservableValueList : public CObject, public IObservableValueList {
public:
    // Empty; names ignore case.
    CObservableValueList();
    // The other's entries and case rule; listeners are not copied.
    explicit CObservableValueList(const IValueList& other);
    CObservableValueList(const CObservableValueList& other);
    CObservableValueList& operator=(const CObservableValueList&) = delete;

    void addKeptValueListListener(IValueListListener* listener) override;
    void addValueListListener(IValueListListener* listener) override;
    bool removeValueListListener(IValueListListener* listener) override;
    IObservableValueList& assign(const IObservableValueList& other) override;

    bool isCaseSensitive() const override;
    bool has(const String& name) const override;
    P<IBase> get(const String& name) const override;
    bool getBool(const String& name, bool defaultValue) const override;
    int32_t getInt(const String& name, int32_t defaultValue) const override;
    int64_t getInt64(const String& name, int64_t defaultValue) const override;
    float getFloat(const String& name, float defaultValue) const override;
    double getDouble(const String& name, double defaultValue) const override;
    String getString(const String& name, const String& defaultValue) const override;
    P<IURI> getURI(const String& name, const P<IURI>& defaultValue) const override;
    // Tells valueAdded for a new name, else valueChanged.
    bool set(const String& name, P<IBase> value) override;
    bool setInt(const String& name, int32_t value) override;
    bool setInt64(const String& name, int64_t value) override;
    bool setBool(const String& name, bool value) override;
    bool setDouble(const String& name, double value) override;
    bool setFloat(const String& name, float value) override;
    bool setObject(const String& name, const P<IBase>& object) override;
    // Tells valueRemoved when there was a value.
    bool remove(const String& name) override;
    // Tells valuesCleared, also when the list was empty.
    void clear() override;
    P<IConstEnum> getNames() const override;
    // A CObservableValueList with the same entries and no listeners.
    P<IValueList> clone() const override;
    IValueList& assign(const IValueList& other) override;

private:
    P<CValueList> m_values;
    TFrailArray<IValueListListener> m_listeners;
};

P<IObservableValueList> createObservableValueList();

}
