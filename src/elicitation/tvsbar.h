// Base of the bars that state something about one child: rating bars and SMART/SWING bars.
#pragma once

#include "elicitation/tbar.h"

#include <QString>

class TVSBar : public TBar {
    Q_OBJECT
public:
    // 1-based position of the bar's child.
    int ItemIndex() const { return m_itemIndex; }
    QString childName() const { return m_childName; }

protected:
    TVSBar(TConstraintForm* owner, AhpHierarchy* model, int index, const QString& childName,
           const std::string& goalKey, bool first, int width)
        : TBar(owner, model, goalKey, first, width), m_itemIndex(index), m_childName(childName) {}

    // The child's name at the left of the row.
    void paintName(QPainter& p);

    int m_itemIndex;
    QString m_childName;
};
