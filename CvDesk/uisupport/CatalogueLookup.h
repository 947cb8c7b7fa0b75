// The lookup of a module's resource catalogue: a table of {id, key} records
// turned into a map on first use.  Each catalogue keeps its own map (a
// function-local static of 17 buckets, block size 10) and fills it through
// this once; unknown keys give id 0.
#pragma once
#include <afxtempl.h>

#include <cstddef>

template <class Key, class Record, std::size_t N>
int LookupCatalogueID(CMap<Key, Key, int, int>& lookup, const Record (&table)[N], Key key) {
    if (lookup.IsEmpty()) {
        lookup.InitHashTable(17);
        for (const Record& record : table) lookup.SetAt(record.key, record.nID);
    }
    int nID = 0;
    return lookup.Lookup(key, nID) ? nID : 0;
}
