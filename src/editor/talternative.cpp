#include "editor/talternative.h"

#include "editor/editorglobals.h"
#include "editor/tgoal.h"
#include "editor/tlevel.h"
#include "editor/tnet.h"
#include "model/ahphierarchy.h"
#include "model/ahpobject.h"

TAlternative::TAlternative(TNet* owner, TLevel* column, int x, int y, const QString& name)
    : TGraf(owner, column, x, y) {
    SetNodeLeft(x - 40);
    resize(80, BoxHeight);
    m_client->resize(width() - 2, BoxHeight - 2);
    m_intervalBar->resize(width(), BoxHeight - 1);
    m_boxColor = YellowColor;
    m_kindName = QStringLiteral("Alternative");
    m_intervalBar->setBrushColor(YellowColor);

    QString display;
    std::string key;
    if (name.isEmpty()) {
        QString entered;
        if (!PromptName(entered)) {
            discard();
            return;
        }
        key = owner->newNodeKey('A');
        owner->model()->AddAlternative(key, entered.toStdString());
        display = entered;
    } else {
        key = name.toStdString();
        if (AhpObject* a = owner->model()->FindAlternative(key))
            display = QString::fromStdString(a->Caption);
    }
    const QString error = owner->nodeKeyError(QString::fromStdString(key));
    setObjectName(QString::fromStdString(key));
    if (!error.isEmpty()) {
        discard();
        showPlainMessage(owner, error);
        return;
    }
    SetDisplayName(display);
    owner->JoinAlternative(this);
    owner->alternativesChanged();
    createLinkItems(QString::number(owner->takeNodeNumber()));
    SetUpperValue(1);
    SetLowerValue(0);
    owner->registerAlternative(this);
    m_named = true;
    show();
}

TGoal* TAlternative::Parent(int k) const {
    if (k < 1 || k > m_parents.size())
        return nullptr;
    return m_parents.at(k - 1);
}

double TAlternative::GetIntervalEnd(bool lower) const {
    return lower ? 0.0 : 1.0;
}

void TAlternative::DisconnectAll() {
    m_net->DisconnectAlternative(this);
}

void TAlternative::RestoreColors() {
    setBoxColor(Qt::white);
    m_intervalBar->setBrushColor(YellowColor);
}
