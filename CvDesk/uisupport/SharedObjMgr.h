// The module's cache of shared GDI objects.  Each object is kept once per
// module under a text key built from everything that defines it, and
// counted by the managers that use it: a manager holds one reference per
// key it asked for, and an object goes when its last reference goes.
#pragma once
#include <afxtempl.h>
#include <afxwin.h>

// What defines a shared object: its key and how to make it.
class CSharedObjCreateParams : public CObject {
public:
    virtual CString GetKey() const = 0;
    // A new object the cache then owns.
    virtual CObject* CreateObject() const = 0;
};

// One cached object with the number of references to it.
class CSharedObject : public CObject {
public:
    explicit CSharedObject(CObject* pObject) : m_pObject(pObject) {}
    ~CSharedObject() override;

    int m_nRefCount = 0;
    CObject* m_pObject;
};

// One manager's counted hold on a cached object, made on first use.
class CSharedObjectReference : public CObject {
public:
    explicit CSharedObjectReference(const CSharedObjCreateParams& params);
    ~CSharedObjectReference() override;

    CObject* GetObject() const { return m_pShared->m_pObject; }

private:
    CSharedObject* m_pShared;
    CString m_strKey;
};

class CSharedObjMgr : public CObject {
public:
    CSharedObjMgr();
    ~CSharedObjMgr() override;

    // Drops every reference of this manager; objects no other manager
    // holds are deleted.
    virtual void ReleaseAll();

    // The object for params' key, shared with every other manager of the
    // module; the manager counts it once however often it asks.
    CObject* GetSharedObject(const CSharedObjCreateParams& params);

private:
    CMap<CString, const CString&, CSharedObjectReference*, CSharedObjectReference*> m_references;
};

