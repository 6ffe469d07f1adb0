// The model window's tables of linkable rows (values, ratios, criterion and alternative items).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDDEObjectList;

// Owns its rows. Rows are found by their Name (node rows have an empty one). Listeners
// (an open copy/link window) are told of every row added or removed.
class TLinkList {
public:
    explicit TLinkList(QStringList columns);
    ~TLinkList();
    TLinkList(const TLinkList&) = delete;
    TLinkList& operator=(const TLinkList&) = delete;

    const QStringList& columns() const { return m_columns; }
    int count() const { return int(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    // 0-based.
    TDDEObjectList* row(int i) const { return m_rows.at(std::size_t(i)).get(); }
    TDDEObjectList* find(const std::string& name) const;
    int indexOf(const TDDEObjectList* row) const;

    TDDEObjectList* add(std::unique_ptr<TDDEObjectList> row);
    // Removes and frees the first row with this name; false when there is none.
    bool remove(const std::string& name);
    // Removes and frees this very row.
    bool remove(const TDDEObjectList* row);
    // Frees the rows from the last to the first.
    void clear();

    std::function<void()> changed;

private:
    QStringList m_columns;
    std::vector<std::unique_ptr<TDDEObjectList>> m_rows;
};
