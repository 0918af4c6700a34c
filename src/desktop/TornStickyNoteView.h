#pragma once

#include "desktop/DesktopCrush.h"
#include "desktop/DesktopNoteRules.h"
#include "desktop/DesktopNoteServices.h"
#include "desktop/InPlaceEdit.h"
#include "look/StickyChecklistBody.h"

#include <QPixmap>
#include <QRegion>
#include <QPointer>
#include <QTransform>
#include <QUuid>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class HoverBridge;
class PaperShredView;
class QLabel;
class QTextEdit;
class QPushButton;
class Task;

// What a desktop note window shows: the note as a slightly tilted sheet with tape, stamp
// and a lifted lower edge (the full face), or, tucked beside a pinned application's
// window, a small tab. It ticks checklist lines, edits the text in place and crushes.
// One painted widget: hit tests go through the paper's inverse transform.
class TornStickyNoteView : public QWidget {
    Q_OBJECT
public:
    TornStickyNoteView(Task *task, HoverBridge *hover, std::function<void()> onRedock, DesktopNoteServices services,
                       QWidget *parent = nullptr);
    ~TornStickyNoteView() override;

    // Hooks the window gives the crush (its frame, hiding it for the flight).
    void setCrushHooks(std::function<QRectF()> windowFrame, std::function<void()> hideForFlight,
                       std::function<void()> flightEnded);

    Task *task() const;
    double restingAngle() const;
    DesktopNoteRules::Face currentFace() const;
    bool isEditing() const { return m_edit.isEditing(); }
    bool isCrushing() const { return m_crush.crushing(); }
    bool headerButtonsShown() const;
    int renderTick() const { return m_renderTick; }
    const InPlaceEdit &edit() const { return m_edit; }
    DesktopCrush &crusher() { return m_crush; }

    void beginEditing();
    void saveEdit();
    void cancelEditing();
    void crush();
    void redock();

    // Geometry in this widget's coordinates, for tests and hit testing.
    QRectF paperRect() const;
    QTransform paperTransform() const;       // paper coordinates -> widget
    QRectF bodyRect() const;                 // paper coordinates
    QList<QRectF> headerButtonRects() const; // widget coordinates: pencil, return, complete
    QRectF tabRect() const;
    // The paper's edges a press at `pos` resizes by: its bands follow the painted paper, the
    // lifted corner included; a tab, or a note being crushed, has none.
    Qt::Edges resizeEdgesAt(QPointF pos) const;

    // Ends a move or resize of the window under way; true when there was one.
    std::function<bool()> endWindowOperation;

    // The editor's widgets while open (null otherwise).
    QTextEdit *editorField() const { return m_editor; }
    QPushButton *saveButton() const { return m_saveButton; }
    QLabel *errorLabel() const { return m_errorLabel; }
    PaperShredView *shredView() const { return m_shred; }

    // The painted outline in widget coordinates (the window's shape without a compositor).
    QRegion paintedRegion() const;

signals:
    // The painted outline changed (face, hover, crush, size).
    void shapeChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct PaperLayout {
        QSizeF size;
        QRectF tapeRow;
        QRectF body;
        StickyChecklistBody::Layout bodyLayout;
        QRectF editingRow;
        QRectF footer;
    };
    PaperLayout paperLayout() const;
    void invalidate();
    void rebuild();
    void onTaskDidUpdate(const QString &taskKey);
    void toggleChecklist(const QString &newText);
    void crushingChanged(bool crushing, bool springBack);
    // The window's content as drawn at the start of a crush (without its header buttons
    // and shadow), for the flight to crumple.
    QImage crushPicture();
    void syncEditor();
    void syncShred();
    void paintTab(QPainter &p);
    void paintFull(QPainter &p);
    QPixmap paperPixmap();
    std::optional<int> headerButtonAt(QPointF pos) const;
    std::optional<qsizetype> boxAt(QPointF pos) const;
    QString completionEffect() const;
    bool reduceMotion() const;

    QPointer<Task> m_task;
    QUuid m_id;    // the resting angle's seed
    QString m_key; // the stored id text, which names the note in events
    HoverBridge *m_hover;
    std::function<void()> m_onRedock;
    DesktopNoteServices m_services;
    InPlaceEdit m_edit;
    DesktopCrush m_crush;
    int m_renderTick = 0;
    double m_crushProgress = 0; // 0 at rest .. 1 crushed
    QVariantAnimation m_crushAnimation;
    QPixmap m_paperCache;
    std::optional<qsizetype> m_pressedBox;
    std::optional<int> m_pressedButton;

    PaperShredView *m_shred = nullptr;
    QWidget *m_editorBox = nullptr;
    QTextEdit *m_editor = nullptr;
    QPushButton *m_saveButton = nullptr;
    QLabel *m_errorLabel = nullptr;
};
