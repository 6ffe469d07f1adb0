// Glyphs drawn by the program itself: the program icon and the speed-button pictures.
#pragma once

#include <QIcon>

class TKelvraIcons {
public:
    static QIcon Program();          // a small value tree: one criterion above three alternatives
    static QIcon ModelToolbar();     // boxes joined by lines
    static QIcon WeightingToolbar(); // an interval bar with its band
    static QIcon Open();
    static QIcon Save();
};
