/*
 * Owns the rows that other windows can copy or link, and hands out plain pointers that stay valid
 * until the row is removed. Adding, removing and clearing call the listener afterwards, so it sees
 * the finished state.
 */
#include "editor/tlinklist.h"

#include "exchange/tddeobjectlist.h"

TLinkList::TLinkList(QStringList columns) : m_columns(std::move(columns)) {}

TLinkList::~TLinkList() {
    // Dropped first, so that clear() does not call a listener during destruction.
    changed = nullptr;
    clear();
}

TDDEObjectList* TLinkList::find(const std::string& name) const {
    for (const auto& row : m_rows)
        if (row->Name == name)
            return row.get();
    return nullptr;
}

int TLinkList::indexOf(const TDDEObjectList* row) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].get() == row)
            return int(i);
    return -1;
}

TDDEObjectList* TLinkList::add(std::unique_ptr<TDDEObjectList> row) {
    TDDEObjectList* raw = row.get();
    m_rows.push_back(std::move(row));
    if (changed)
        changed();
    return raw;
}

bool TLinkList::remove(const std::string& name) {
    return remove(find(name));
}

bool TLinkList::remove(const TDDEObjectList* row) {
    // A null row, as find() returns for an unknown name, ends as false.
    const int i = row ? indexOf(row) : -1;
    if (i < 0)
        return false;
    m_rows.erase(m_rows.begin() + i);
    if (changed)
        changed();
    return true;
}

void TLinkList::clear() {
    while (!m_rows.empty())
        m_rows.pop_back();
    if (changed)
        changed();
}
