/*
 * A paint device whose engine keeps every text a QPainter draws on it, with the text's position. A
 * painter opened on TextRecorder gets the engine from paintEngine(), and each drawTextItem call
 * appends to its texts. RowsOf then groups those texts into rows by baseline. The device reports
 * 2000 by 2000 pixels at the chosen dpi. Pixmaps are dropped.
 */
#pragma once
// A paint device that keeps every text drawn on it with its position, so a test sees what a
// view draws without looking into the view.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

struct DrawnText {
    QString text;
    QPointF baseline;
};

// The drawn texts grouped into rows (same baseline), each row's texts left to right.
struct TextRow {
    qreal y;
    QStringList texts;
};

// Rows come out top to bottom and cells left to right, because std::map sorts its keys. Keys are
// exact coordinates, so a second text at the same point replaces the first.
inline std::vector<TextRow> RowsOf(const std::vector<DrawnText>& texts)
{
    std::map<qreal, std::map<qreal, QString>> byRow;
    for (const DrawnText& t : texts)
        byRow[t.baseline.y()][t.baseline.x()] = t.text;
    std::vector<TextRow> rows;
    for (const auto& [y, cells] : byRow) {
        TextRow row{y, {}};
        for (const auto& cell : cells)
            row.texts << cell.second;
        rows.push_back(row);
    }
    return rows;
}

class TextRecordingEngine : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // Only the painter's translation is added to p, not its scale or rotation: after
        // translate(10, 20), a p of (5, 30) is kept as (15, 50).
        texts.push_back({item.text(), p + painter()->transform().map(QPointF(0, 0))});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnText> texts;
};

class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(int dpi = 96) : dpi_(dpi) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<DrawnText>& texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 2000;
        case PdmHeight: return 2000;
        // Integer division: at 96 dpi, 2000 * 254 / 960 gives 529 mm.
        case PdmWidthMM: return 2000 * 254 / (10 * dpi_);
        case PdmHeightMM: return 2000 * 254 / (10 * dpi_);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi_;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int dpi_;
    // Mutable because the const paintEngine() must hand out a non-const pointer.
    mutable TextRecordingEngine engine_;
};
