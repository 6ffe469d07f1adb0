// The interval bar base: one row of the statement window with a band on a scale, a track,
// tick image and an edit box at each end; the drag and typing protocol and the refresh chain.
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <string>

class AhpHierarchy;
class QLineEdit;
class QPainter;
class TConstraintForm;

class TBar : public QWidget {
    Q_OBJECT
public:
    // The drawn parts of a bar that take part in the drag protocol, topmost first in hitTest.
    enum class Control { None, Band, Hatch, MinimumBand, Track };

    ~TBar() override;

    AhpHierarchy* model() const { return m_model; }
    TConstraintForm* form() const { return m_owner; }
    const std::string& GoalKey() const { return m_goalKey; }

    double LowerValue = 0.0;
    double UpperValue = 0.0;
    int ScaleLeft = 0;
    int ScaleWidth = 0;
    int ScaleRight = 0;
    bool LowerEdgeActive = true;
    bool UpperStuck = false;
    bool LowerStuck = false;

    // Band and track in bar coordinates. Scale positions are measured from ScaleLeft.
    QRect bandRect() const { return QRect(m_bandLeft, bandTop(), m_bandWidth, 15); }
    QRect trackRect() const { return m_track; }
    int bandLeft() const { return m_bandLeft; }
    int bandWidth() const { return m_bandWidth; }
    void setBand(int left, int width);
    int leftPosition() const { return m_bandLeft - ScaleLeft; }
    int rightPosition() const { return m_bandLeft + m_bandWidth - ScaleLeft; }
    bool isFirst() const { return m_first; }
    bool isDragging() const { return m_dragging; }

    QLineEdit* LowerEdit() const { return m_lowerEdit; }
    QLineEdit* UpperEdit() const { return m_upperEdit; }

    virtual int LowerPixel() { return 0; }
    virtual int UpperPixel() { return 0; }
    // May a typed value be stored for that edge. May throw TConversionError.
    virtual bool IsAdmissible(double, bool) { return false; }
    // Value of scale position P for the edge named by LowerEdgeActive.
    virtual double PixelToValue(int) { return 0.0; }
    // Drag-over of the band (X in band coordinates) and of the track (X in track
    // coordinates); `sender` names the control the pointer is over.
    virtual void BandDragOver(Control sender, int X);
    virtual void TrackDragOver(Control sender, int X);
    virtual void DragEnded();
    // Writes an edge value to the model; the base runs the refresh chain only.
    virtual void StoreValue(double V, bool Lower);
    virtual void ShowValue(double, bool) {}
    virtual void EdgeMoved();
    virtual void Reposition();
    virtual void ResetRange();

    // The operation behind Enter in an edit box.
    void ApplyEditText(bool Lower);
    // The focus leaves an edit box: it shows the value of the band's current edge.
    void EditExit(bool Lower);

    // Draws the bar's parts at its own origin. With `withControls` the edit boxes and radio
    // buttons are drawn too (for print), otherwise they paint themselves.
    virtual void paint(QPainter& p, bool withControls);
    // The control under a point in bar coordinates and the point's x in that control.
    virtual Control hitTest(QPoint pos, int& localX) const;

protected:
    TBar(TConstraintForm* owner, AhpHierarchy* model, const std::string& goalKey, bool first,
         int width);
    // Second construction step, run by the concrete class once its fields and scale
    // constants are set: places band and track and fills both boxes.
    void construct();

    // Press on a control (X in its coordinates); starts a drag when an edge is grabbed.
    virtual void mouseDownOn(Control c, int X);
    virtual void dragOverOn(Control c, int X);
    void beginDrag() { m_dragging = true; }

    virtual void paintTicks(QPainter& p) { (void)p; }
    virtual void paintLabels(QPainter& p) { (void)p; }
    // Band (and the subclass's extra shapes) over the track.
    virtual void paintBands(QPainter& p);
    void paintEditBox(QPainter& p, const QLineEdit* e) const;
    // Tick image origin in bar coordinates (image x = scale position + 30).
    QPoint tickOrigin() const { return QPoint(ScaleLeft - 30, 1); }
    int tickHeight() const { return m_first ? 25 : 8; }
    int bandTop() const { return m_track.top() + 1; }

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    TConstraintForm* m_owner;
    AhpHierarchy* m_model;
    std::string m_goalKey;
    bool m_first;
    QColor m_bandColor{0, 255, 255};
    QRect m_track;
    int m_bandLeft = 0;
    int m_bandWidth = 2;
    QLineEdit* m_lowerEdit = nullptr;
    QLineEdit* m_upperEdit = nullptr;
    bool m_dragging = false;
};
