// One vertical interval bar of a weight window, on a 0-1 scale (geometry in window pixels).
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <string>

class AhpHierarchy;

class TWeightBar {
public:
    // index: 1-based item (local kind) or alternative (global kind) number.
    TWeightBar(AhpHierarchy* model, int index, QString name, int left, bool lowName, QColor colour);
    virtual ~TWeightBar() = default;
    TWeightBar(const TWeightBar&) = delete;
    TWeightBar& operator=(const TWeightBar&) = delete;

    // One end of the interval shown when the bar follows its goal's results.
    virtual double GetBarEnd(const std::string& goal, bool lower) const;

    // Sets the interval and recomputes the shape (upper and lower clamped to nothing: the
    // model's bounds lie in [0, 1]).
    void SetInterval(double lower, double upper);
    void setModel(AhpHierarchy* model) { m_model = model; }

    int Index() const { return m_index; }
    const QString& Name() const { return m_name; }
    double Lower() const { return m_lower; }
    double Upper() const { return m_upper; }
    QColor Colour() const { return m_colour; }

    // Layout, window coordinates.
    QRect BarRect() const;        // the bar control: 32 wide
    QRect ShapeRect() const;      // the 14-pixel interval shape
    QRect NameLabelRect() const;  // 55 wide, centred under the bar
    QPoint UpperLabelPos() const; // top-left of the upper number
    QPoint LowerLabelPos() const; // top-left of the lower number
    QString UpperText() const;
    QString LowerText() const;

    static constexpr int Width = 32;
    static constexpr int ShapeWidth = 14;
    static constexpr int NameWidth = 55;
    static constexpr int ScaleTopMark = 14;                            // top of the "1 -" mark
    static constexpr int ScaleBottomMark = 85;                         // top of the "0 -" mark
    static constexpr int ScaleHeight = ScaleBottomMark - ScaleTopMark; // 71
    static constexpr int ScaleTop = ScaleTopMark + 8;                  // inside the bar
    static constexpr int Height = ScaleHeight + ScaleTopMark + 28;

protected:
    AhpHierarchy* m_model;

private:
    int m_index;
    QString m_name;
    int m_left;
    bool m_lowName;
    QColor m_colour;
    double m_lower = 0.0;
    double m_upper = 1.0;
};

// Overall value interval of an alternative under the goal (GetWeightBound).
class TGlobalWeightBar : public TWeightBar {
public:
    using TWeightBar::TWeightBar;
    double GetBarEnd(const std::string& goal, bool lower) const override;
};

// Local weight interval of a child of the goal implied by its statements (GetClosureWeightBound).
class TLocalWeightBar : public TWeightBar {
public:
    using TWeightBar::TWeightBar;
    double GetBarEnd(const std::string& goal, bool lower) const override;
};
