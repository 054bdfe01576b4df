// Draws the images of admin/shell/iconos (run once by hand: dibujar_iconos <folder>; built
// against Qt6::Gui on the offscreen platform). The program uses the PNG files it wrote.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QDir>
#include <functional>
#include <map>

using Dib = std::function<void(QPainter&)>;

// Round caps and joins keep the thick strokes smooth at the ends and corners once scaled down.
static QPen lapiz(QColor c, double w) { QPen p(c, w); p.setCapStyle(Qt::RoundCap); p.setJoinStyle(Qt::RoundJoin); return p; }

// Rounded 28 by 28 tile inset 2 units with radius 6; the gradient runs top to bottom from the
// colour lightened to 135% down to the colour itself, edged in a darker shade.
static void fondo(QPainter& p, QColor c) {
    QLinearGradient g(0, 0, 0, 32); g.setColorAt(0, c.lighter(135)); g.setColorAt(1, c);
    p.setPen(lapiz(c.darker(150), 1.2)); p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
}
// The text is centred in the same 28 by 28 square as the tile; px is a pixel size in the 32-unit
// drawing space, so it shrinks with the image scale.
static void texto(QPainter& p, const QString& t, double px, QColor c = Qt::white) {
    QFont f("DejaVu Sans"); f.setBold(true); f.setPixelSize(int(px)); p.setFont(f); p.setPen(c);
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, t);
}

int main(int argc, char** argv) {
    // Must be set before QGuiApplication is constructed, since the platform plugin is chosen then;
    // no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = argv[1];
    // mkpath creates the whole folder chain and succeeds if it already exists.
    QDir().mkpath(out);
    const QColor azul(40, 100, 190), verde(40, 150, 70), naranja(225, 125, 20), violeta(130, 70, 170),
        rojo(200, 40, 40), gris(90, 100, 110), amarillo(215, 170, 20), cian(20, 140, 160);
    // Each entry draws in a 32 by 32 coordinate space; std::map keeps the names sorted, so images
    // are written in name order.
    std::map<QString, Dib> d;
    // Toolbar
    d["abrir"] = [&](QPainter& p) {
        p.setPen(lapiz(QColor(150, 110, 20), 1.5)); p.setBrush(QColor(240, 200, 80));
        QPainterPath a; a.moveTo(3, 8); a.lineTo(12, 8); a.lineTo(14, 11); a.lineTo(28, 11); a.lineTo(28, 27); a.lineTo(3, 27); a.closeSubpath(); p.drawPath(a);
        p.setBrush(QColor(250, 220, 120)); QPainterPath b; b.moveTo(3, 27); b.lineTo(8, 15); b.lineTo(31, 15); b.lineTo(28, 27); b.closeSubpath(); p.drawPath(b); };
    // Shared by both sort images: asc puts the arrowhead at the top of the shaft and bars of width
    // 5, 8, 11, 14 at y 6, 13, 20, 27; descending puts it at the bottom and reverses the widths to
    // 14, 11, 8, 5.
    auto orden = [&](bool asc) { return [&, asc](QPainter& p) {
        p.setPen(lapiz(azul, 3)); p.drawLine(QPointF(9, 4), QPointF(9, 28));
        QPainterPath f; if (asc) { f.moveTo(3, 10); f.lineTo(9, 3); f.lineTo(15, 10); } else { f.moveTo(3, 22); f.lineTo(9, 29); f.lineTo(15, 22); }
        p.drawPath(f);
        p.setPen(lapiz(gris, 3));
        for (int i = 0; i < 4; ++i) { double w = asc ? 5 + 3 * i : 14 - 3 * i; p.drawLine(QPointF(18, 6 + 7 * i), QPointF(18 + w, 6 + 7 * i)); } }; };
    d["orden_ascendente"] = orden(true);
    d["orden_descendente"] = orden(false);
    d["iconos_grandes"] = [&](QPainter& p) { p.setPen(lapiz(azul.darker(), 1)); p.setBrush(azul);
        // Two by two grid of 12-unit squares at offsets 3 and 17, leaving a 2-unit gap.
        for (int i = 0; i < 2; ++i) for (int j = 0; j < 2; ++j) p.drawRoundedRect(QRectF(3 + 14 * i, 3 + 14 * j, 12, 12), 2, 2); };
    // Three rows at y 4, 13, 22 and two columns 15 units apart, each a 5-unit square followed by a
    // short line at its middle height.
    d["iconos_pequenos"] = [&](QPainter& p) { for (int j = 0; j < 3; ++j) for (int i = 0; i < 2; ++i) {
        p.setPen(Qt::NoPen); p.setBrush(azul); p.drawRect(QRectF(2 + 15 * i, 4 + 9 * j, 5, 5));
        p.setPen(lapiz(gris, 2)); p.drawLine(QPointF(9 + 15 * i, 6.5 + 9 * j), QPointF(14 + 15 * i, 6.5 + 9 * j)); } };
    d["ver_lista"] = [&](QPainter& p) { for (int j = 0; j < 4; ++j) {
        p.setPen(Qt::NoPen); p.setBrush(azul); p.drawRect(QRectF(3, 4 + 7 * j, 5, 5));
        p.setPen(lapiz(gris, 2.5)); p.drawLine(QPointF(11, 6.5 + 7 * j), QPointF(28, 6.5 + 7 * j)); } };
    d["ver_detalles"] = [&](QPainter& p) { p.setPen(lapiz(gris, 1.2)); p.setBrush(Qt::white); p.drawRect(QRectF(2.5, 3.5, 27, 25));
        p.setBrush(azul.lighter(150)); p.drawRect(QRectF(2.5, 3.5, 27, 6));
        p.setPen(lapiz(gris, 2)); for (int j = 0; j < 3; ++j) { p.drawLine(QPointF(6, 14 + 5 * j), QPointF(16, 14 + 5 * j)); p.drawLine(QPointF(19, 14 + 5 * j), QPointF(26, 14 + 5 * j)); } };
    d["ayuda"] = [&](QPainter& p) { p.setPen(lapiz(azul.darker(), 1.2)); p.setBrush(azul); p.drawEllipse(QRectF(2, 2, 28, 28)); texto(p, "?", 22); };
    d["que_es_esto"] = [&](QPainter& p) {
        p.setPen(lapiz(Qt::black, 1.2)); p.setBrush(Qt::white);
        QPainterPath f; f.moveTo(3, 3); f.lineTo(3, 24); f.lineTo(8, 19); f.lineTo(12, 28); f.lineTo(15, 27); f.lineTo(11, 18); f.lineTo(18, 18); f.closeSubpath(); p.drawPath(f);
        p.setPen(lapiz(azul.darker(), 1)); p.setBrush(azul); p.drawEllipse(QRectF(16, 2, 15, 15));
        QFont ft("DejaVu Sans"); ft.setBold(true); ft.setPixelSize(12); p.setFont(ft); p.setPen(Qt::white); p.drawText(QRectF(16, 2, 15, 15), Qt::AlignCenter, "?"); };
    // Connected: sep 0, two 10-wide blocks ending at 13 and starting at 19, joined exactly by the
    // leads from 13 to 19. Disconnected: sep 5 gives 7.5-wide blocks; the left ends at 10.5, the
    // right starts at 21.5, and the leads stop 4 units short at 17.5, leaving a visible gap.
    auto enchufe = [&](bool unido) { return [&, unido](QPainter& p) {
        const QColor c = unido ? verde : rojo;
        p.setPen(lapiz(c.darker(), 1.2)); p.setBrush(c);
        const double sep = unido ? 0 : 5;
        p.drawRoundedRect(QRectF(3, 10, 10 - sep / 2, 12), 2, 2);
        p.drawRoundedRect(QRectF(19 + sep / 2, 10, 10 - sep / 2, 12), 2, 2);
        p.setPen(lapiz(c.darker(), 2.5));
        p.drawLine(QPointF(13 - sep / 2, 13), QPointF(19 + sep / 2 - (unido ? 0 : 4), 13));
        p.drawLine(QPointF(13 - sep / 2, 19), QPointF(19 + sep / 2 - (unido ? 0 : 4), 19));
        // Short outer wires from each block to the image edges.
        p.drawLine(QPointF(0.5, 16), QPointF(3, 16)); p.drawLine(QPointF(29, 16), QPointF(31.5, 16)); }; };
    d["conectado"] = enchufe(true);
    d["desconectado"] = enchufe(false);
    // Actions
    d["configuracion_general"] = [&](QPainter& p) { fondo(p, azul);
        // Each spoke is drawn in a frame translated to the centre and rotated 45 degrees per step,
        // from radius 7 to 11; save and restore undo the transform so the rotations do not pile
        // up.
        p.setPen(lapiz(Qt::white, 3)); for (int i = 0; i < 8; ++i) { p.save(); p.translate(16, 16); p.rotate(45 * i); p.drawLine(QPointF(0, 7), QPointF(0, 11)); p.restore(); }
        p.setBrush(Qt::NoBrush); p.setPen(lapiz(Qt::white, 3)); p.drawEllipse(QPointF(16, 16), 5.5, 5.5); };
    d["configuracion_entradas"] = [&](QPainter& p) { fondo(p, verde);
        // One full sine period over x 5 to 27 (22 units) with amplitude 7; y grows downwards, so
        // at x 10.5 (a quarter period) the curve reaches y 9, above the centre line.
        QPainterPath s; s.moveTo(5, 16); for (int x = 5; x <= 27; ++x) s.lineTo(x, 16 - 7 * std::sin((x - 5) / 22.0 * 2 * M_PI)); p.setPen(lapiz(Qt::white, 2.5)); p.setBrush(Qt::NoBrush); p.drawPath(s); };
    d["salidas_digitales"] = [&](QPainter& p) { fondo(p, naranja);
        p.setPen(lapiz(Qt::white, 2.5)); p.setBrush(Qt::NoBrush);
        // Square wave switching between y 22 and y 10.
        QPainterPath s; s.moveTo(5, 22); s.lineTo(10, 22); s.lineTo(10, 10); s.lineTo(17, 10); s.lineTo(17, 22); s.lineTo(22, 22); s.lineTo(22, 10); s.lineTo(27, 10); p.drawPath(s); };
    d["salida_4a20"] = [&](QPainter& p) { fondo(p, violeta); texto(p, "mA", 13); };
    d["contrasena"] = [&](QPainter& p) { fondo(p, amarillo);
        p.setPen(lapiz(Qt::white, 3)); p.setBrush(Qt::NoBrush); p.drawEllipse(QPointF(11, 16), 5, 5);
        p.drawLine(QPointF(16, 16), QPointF(27, 16)); p.drawLine(QPointF(23, 16), QPointF(23, 21)); p.drawLine(QPointF(27, 16), QPointF(27, 20)); };
    d["comandos"] = [&](QPainter& p) { fondo(p, QColor(40, 40, 40));
        p.setPen(lapiz(QColor(120, 230, 120), 2.5)); p.drawLine(QPointF(7, 10), QPointF(13, 16)); p.drawLine(QPointF(13, 16), QPointF(7, 22)); p.drawLine(QPointF(16, 23), QPointF(25, 23)); };
    d["parametrizar"] = [&](QPainter& p) { fondo(p, cian);
        p.setPen(lapiz(Qt::white, 2)); for (int i = 0; i < 3; ++i) p.drawLine(QPointF(6, 9 + 7 * i), QPointF(26, 9 + 7 * i));
        // Each 4 by 6 block is centred on its x in xs and spans y 6+7i to 12+7i, so it straddles
        // its line at 9+7i.
        p.setBrush(Qt::white); p.setPen(Qt::NoPen); const double xs[] = {11, 21, 15}; for (int i = 0; i < 3; ++i) p.drawRect(QRectF(xs[i] - 2, 6 + 7 * i, 4, 6)); };
    d["datos"] = [&](QPainter& p) { fondo(p, verde.darker(115)); p.setPen(Qt::NoPen); p.setBrush(Qt::white);
        // Bar heights 8, 14, 10, 18 stand on a common base at y 26, 5.5 units apart starting at x
        // 6.
        const double h[] = {8, 14, 10, 18}; for (int i = 0; i < 4; ++i) p.drawRect(QRectF(6 + 5.5 * i, 26 - h[i], 4, h[i])); };
    d["eventos"] = [&](QPainter& p) { fondo(p, azul.lighter(110)); p.setPen(lapiz(Qt::white, 2.5)); p.setBrush(Qt::NoBrush); p.drawEllipse(QPointF(16, 16), 9, 9);
        p.drawLine(QPointF(16, 16), QPointF(16, 10)); p.drawLine(QPointF(16, 16), QPointF(21, 18)); };
    d["configurar"] = [&](QPainter& p) { fondo(p, gris); p.setPen(lapiz(Qt::white, 3.5)); p.drawLine(QPointF(9, 23), QPointF(19, 13));
        // drawArc angles are in sixteenths of a degree: start at 200 degrees and sweep 270,
        // leaving a 90-degree opening.
        p.setBrush(Qt::NoBrush); p.setPen(lapiz(Qt::white, 3)); p.drawArc(QRectF(16, 6, 10, 10), 200 * 16, 270 * 16); };
    d["leer_configuracion"] = [&](QPainter& p) { fondo(p, azul);
        p.setPen(lapiz(Qt::white, 2.5)); p.setBrush(Qt::NoBrush); p.drawLine(QPointF(16, 6), QPointF(16, 19));
        QPainterPath f; f.moveTo(10, 14); f.lineTo(16, 20); f.lineTo(22, 14); p.drawPath(f);
        QPainterPath c; c.moveTo(7, 20); c.lineTo(7, 25); c.lineTo(25, 25); c.lineTo(25, 20); p.drawPath(c); };
    d["recuperar_datos"] = [&](QPainter& p) { fondo(p, violeta); p.setPen(lapiz(Qt::white, 2)); p.setBrush(Qt::NoBrush); p.drawRect(QRectF(7, 7, 18, 18));
        p.setBrush(Qt::white); p.drawRect(QRectF(11, 7, 10, 6)); p.setBrush(Qt::NoBrush); p.drawRect(QRectF(10, 17, 12, 8)); };
    d["procesar_datos"] = [&](QPainter& p) { fondo(p, cian.darker(115)); p.setPen(lapiz(Qt::white, 2.5)); p.setBrush(Qt::NoBrush);
        // A 280-degree sweep from 30 degrees leaves an 80-degree gap, where the path at the top
        // right adds the arrowhead.
        p.drawArc(QRectF(7, 7, 18, 18), 30 * 16, 280 * 16); QPainterPath f; f.moveTo(24, 6); f.lineTo(24, 12); f.lineTo(18, 12); p.drawPath(f); };
    d["mensajeria"] = [&](QPainter& p) { fondo(p, naranja.darker(110)); p.setPen(lapiz(Qt::white, 2)); p.setBrush(Qt::NoBrush); p.drawRect(QRectF(6, 9, 20, 14));
        QPainterPath v; v.moveTo(6, 9); v.lineTo(16, 17); v.lineTo(26, 9); p.drawPath(v); };
    d["puerto"] = [&](QPainter& p) { fondo(p, gris.darker(110)); p.setPen(lapiz(Qt::white, 2)); p.setBrush(Qt::NoBrush);
        QPainterPath t; t.moveTo(5, 11); t.lineTo(27, 11); t.lineTo(24, 21); t.lineTo(8, 21); t.closeSubpath(); p.drawPath(t);
        p.setBrush(Qt::white); for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(10 + 4 * i, 14.5), 0.9, 0.9); for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(12 + 4 * i, 18), 0.9, 0.9); };
    d["alarmas"] = [&](QPainter& p) { p.setPen(lapiz(rojo.darker(), 1.5)); p.setBrush(rojo);
        QPainterPath t; t.moveTo(16, 3); t.lineTo(30, 28); t.lineTo(2, 28); t.closeSubpath(); p.drawPath(t);
        // With a 3-wide round pen, drawPoint gives a round dot below the vertical bar.
        p.setPen(lapiz(Qt::white, 3)); p.drawLine(QPointF(16, 11), QPointF(16, 19)); p.drawPoint(QPointF(16, 24)); };
    d["forzar_salidas"] = [&](QPainter& p) { fondo(p, rojo.darker(110)); p.setPen(lapiz(Qt::white, 1)); p.setBrush(Qt::white);
        QPainterPath r; r.moveTo(18, 4); r.lineTo(9, 18); r.lineTo(15, 18); r.lineTo(13, 28); r.lineTo(23, 13); r.lineTo(17, 13); r.closeSubpath(); p.drawPath(r); };

    // Names in this list get 16 and 24 pixel images; every other name gets 16 and 32.
    const QStringList barra = {"abrir", "orden_ascendente", "orden_descendente", "iconos_grandes", "iconos_pequenos", "ver_lista", "ver_detalles", "ayuda", "que_es_esto", "conectado", "desconectado"};
    for (auto& [nombre, dib] : d) {
        const bool esBarra = barra.contains(nombre);
        for (int t : esBarra ? QList<int>{16, 24} : QList<int>{16, 32}) {
            // Filled transparent because a new QImage holds undefined pixels.
            QImage img(t, t, QImage::Format_ARGB32_Premultiplied); img.fill(Qt::transparent);
            QPainter p(&img); p.setRenderHint(QPainter::Antialiasing); p.setRenderHint(QPainter::TextAntialiasing);
            // Scaling by t/32 maps the 32-unit drawing onto the image, for example 0.75 for 24
            // pixels; end() finishes painting before the image is saved.
            p.scale(t / 32.0, t / 32.0); dib(p); p.end();
            // The two-argument arg fills %1 and %2, then the next arg fills %3, giving names such
            // as folder/ayuda_24.png.
            img.save(QString("%1/%2_%3.png").arg(out, nombre).arg(t));
        }
    }
    // Returns 0 whatever the save results were.
    return 0;
}
