// Draws the application's pictures listed in a manifest (resources/images/manifest.txt): icons
// from the Material Design icon font, flat shapes, short text badges and the default heads, each
// as name.png (points = pixels) and name@2x.png (twice as many pixels); a name ending in ".jpg" is
// written once, as JPEG.
//
// Usage: placeholder_images [--font <MaterialIcons.ttf> --codepoints <_variables.scss>]
//                           <manifest> <output folder>
//
// Two line forms (see the manifest's head):
//   name width height colour [label]             the first form; its look follows from the
//                                                name and the label (see legacyLook)
//   name WxH what colour [colour] [key=value...]  what: icon:<glyph>, tab:<glyph>, text:<label>,
//                                                person, shape, fade
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

// The kind decides how draw uses the other fields of an Entry; the glyph and colour fields change
// their meaning with it.
enum class Kind { Shape, Icon, Tab, Text, Person, Fade };

// One picture as read from a manifest line. Lengths are in points and independent of the output
// scale; draw multiplies them when it renders.
struct Entry {
    QString name;
    int width = 0;
    int height = 0;
    Kind kind = Kind::Shape;
    QString glyph;  // icon font glyph name (Icon, Tab, Person) or the text (Text)
    QColor fg;      // glyph or text colour; the fill of a shape
    // Clear unless a second colour is given. For icons draw also reads it as a hint: a glyph on a
    // clear ground is sized differently from one on a filled ground.
    QColor bg = Qt::transparent;
    // Edge colour; any alpha above 0 makes draw stroke an edge one point wide.
    QColor line = Qt::transparent;
    // The value -2 stands apart from the other negative ones: draw turns it into half the shorter
    // side, which gives a pill instead of an ellipse.
    double radius = 0;      // corner radius in points; negative: an ellipse
    double glyphSize = 0;   // points; 0: from the picture's size
    double turn = 0;        // degrees the glyph is turned clockwise about the picture's centre
    bool mirrored = false;  // the glyph flipped left to right (before it is turned)
};

// ---- the icon font

struct IconFont {
    // The font's family name together with the table from glyph names to code points. Both are
    // filled by load, which must succeed before text is of use.
    QString family;
    QHash<QString, char32_t> codepoints;

    // Registers the font with Qt, then reads the name list. On failure it sets error and returns
    // false, and the object may be left partly filled.
    bool load(const QString& fontFile, const QString& codepointFile, QString* error) {
        // A failed registration gives -1, which is turned into an empty family list so that one
        // check covers both cases.
        const int id = QFontDatabase::addApplicationFont(fontFile);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            *error = QStringLiteral("cannot load the icon font ") + fontFile;
            return false;
        }
        family = families.first();
        QFile file(codepointFile);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            *error = QStringLiteral("cannot read the glyph names in ") + codepointFile;
            return false;
        }
        // Lines such as:  "arrow_back": e5c4,   (or "arrow_back e5c4" in a plain list)
        static const QRegularExpression rule(
            QStringLiteral("^\\s*\"?([a-z0-9_]+)\"?[:\\s]\\s*([0-9a-fA-F]{4,5})"));
        QTextStream in(&file);
        while (!in.atEnd()) {
            const auto m = rule.match(in.readLine());
            // The line "arrow_back": e5c4, stores 0xe5c4 under arrow_back. Lines that do not fit
            // the pattern are skipped, and a repeated name takes the later value.
            if (m.hasMatch()) codepoints.insert(m.captured(1), char32_t(m.captured(2).toUInt(nullptr, 16)));
        }
        // A file that opens but holds no matching line is an error too; otherwise every glyph
        // would be unknown later on.
        if (codepoints.isEmpty()) {
            *error = QStringLiteral("no glyph names in ") + codepointFile;
            return false;
        }
        return true;
    }

    QString text(const QString& glyph) const {
        // An unknown name yields code point 0, so callers that need a real glyph have to look the
        // name up first, as main does for icons and tabs.
        const char32_t cp = codepoints.value(glyph);
        // fromUcs4 also handles five-digit code points, which take two QChars and would not fit
        // into one.
        return QString::fromUcs4(&cp, 1);
    }
};

// Set by main once the font has loaded and read without a check by drawGlyph, so nothing with a
// glyph may be drawn earlier. It points to a local variable of main and does not own it.
const IconFont* gFont = nullptr;

// ---- reading lines

std::optional<QColor> parseColour(const QString& hex) {
    // Six digits are an opaque colour; with eight, the last two are the alpha, so 41abbb80 has
    // alpha 128. Qt's own #AARRGGBB form puts the alpha first, which is why the parts are taken
    // out by hand.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    bool ok = false;
    const uint v = hex.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return hex.size() == 6 ? QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff)
                           : QColor((v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
}

// White on dark or saturated colours, dark grey on light ones.
QColor contrastOn(const QColor& c) {
    // A mostly clear colour shows what lies behind it, so its own brightness says little and white
    // is used.
    if (c.alpha() < 90) return Qt::white;
    // Weighted brightness from 0 to 255, with green counting most. For 41abbb it is about 141, so
    // the glyph is white; for ffff00 it is about 226, so the glyph is dark grey.
    const double luma = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
    return luma > 170 ? QColor(0x55, 0x55, 0x55) : QColor(Qt::white);
}

// Case-sensitive substring test; the name rules below build on it, so a part also matches in the
// middle of a longer word.
bool has(const QString& name, const char* part) { return name.contains(QLatin1String(part)); }

// The glyph of a picture of the first line form, from its name.
QString glyphForName(const QString& n) {
    struct Rule {
        const char* part;
        const char* glyph;
    };
    // The first matching part wins, so a longer, more specific part has to stand before the
    // shorter one it contains: a name with refresh_location must get my_location before the plain
    // location or refresh rule sees it.
    static const Rule rules[] = {
        {"back", "arrow_back_ios_new"},
        {"arrows_right", "chevron_right"},
        {"com_ic_arrow", "chevron_right"},
        {"arrows_left", "chevron_left"},
        {"arrows_up", "arrow_drop_up"},
        {"arrows_down", "arrow_drop_down"},
        {"arrows_stay", "remove"},
        {"arrow_up", "arrow_upward"},
        {"Arrow", "arrow_upward"},
        {"refresh_location", "my_location"},
        {"fault_location", "location_off"},
        {"location", "place"},
        {"refresh", "refresh"},
        {"search", "search"},
        {"setting", "settings"},
        {"close", "close"},
        {"camera", "photo_camera"},
        {"recording_", "mic"},
        {"record_", "mic"},
        {"horn", "volume_up"},
        {"video", "play_circle"},
        {"play_", "play_arrow"},
        {"addpicture", "add_a_photo"},
        {"clickpicture", "add_a_photo"},
        {"picturecorner", "collections"},
        {"picture_", "image"},
        {"ic_expression", "insert_emoticon"},
        {"input_expression", "insert_emoticon"},
        {"share", "share"},
        {"input_at", "alternate_email"},
        {"comment", "chat_bubble_outline"},
        {"collect", "star"},
        {"positive", "arrow_downward"},
        {"inverted", "arrow_upward"},
        {"tab_owner", "person"},
        {"tab_others", "group"},
        {"more", "more_horiz"},
        {"wastebasket", "delete"},
        {"_del_", "delete"},
        {"ttb_message", "edit"},
        {"ttb_id", "edit"},
        {"member", "group"},
        {"home", "home"},
        {"sudoku", "apps"},
        {"shortcuton", "add"},
        {"shortcutoff", "close"},
        {"release", "send"},
        {"finish", "check"},
        {"boy", "male"},
        {"_man_", "male"},
        {"girl", "female"},
        {"woman", "female"},
        {"vip", "verified"},
        {"privatemessage", "chat"},
        {"systemmessages", "notifications"},
        {"feedback", "feedback"},
        {"warning", "error"},
        {"crack", "broken_image"},
        {"keyboard", "keyboard"},
        {"option", "add"},
        {"hot", "whatshot"},
        {"time", "schedule"},
        {"view", "visibility"},
        {"attachment", "attach_file"},
        {"ic_empty", "inbox"},
        {"gif", "gif"},
        {"ic_notice", "reply"},
        {"_chat_", "chat"},
        {"chat_normal", "chat"},
        {"bt_pin", "place"},
        {"ic_dorm", "groups"},
        {"ic_circle", "groups"},
        {"dynamic", "dynamic_feed"},
        {"badge", "military_tech"},
        {"checkbox_selected", "check_box"},
        {"check_selected", "check"},
        {"select_list", "check"},
        {"radiobox_selected", "radio_button_checked"},
        {"ic_posts", "article"},
        {"ic_activity", "event"},
        {"online", "person"},
        {"offline", "person_outline"},
        {"name", "person"},
        {"code", "lock"},
    };
    // Backgrounds carry no glyph.
    if (n.endsWith(QLatin1String("_bg")) || n.contains(QLatin1String("_bg_"))) return {};
    for (const Rule& r : rules) {
        if (n.contains(QLatin1String(r.part))) return QString::fromLatin1(r.glyph);
    }
    // Empty means that no rule applies; legacyLook then falls back to the label or to a flat
    // shape.
    return {};
}

// The glyph of a one-symbol label of the first line form.
QString glyphForSymbol(const QString& label) {
    // The whole label is the key, so ")" and "))" are different entries and a label of ordinary
    // words finds nothing. A miss returns an empty string.
    static const QHash<QString, QString> table = {
        {QStringLiteral("‹"), QStringLiteral("arrow_back_ios_new")},
        {QStringLiteral("›"), QStringLiteral("chevron_right")},
        {QStringLiteral("+"), QStringLiteral("add")},
        {QStringLiteral("＋"), QStringLiteral("add")},
        {QStringLiteral("×"), QStringLiteral("close")},
        {QStringLiteral("✕"), QStringLiteral("close")},
        {QStringLiteral("✓"), QStringLiteral("check")},
        {QStringLiteral("⌂"), QStringLiteral("home")},
        {QStringLiteral("⋯"), QStringLiteral("more_horiz")},
        {QStringLiteral("…"), QStringLiteral("more_horiz")},
        {QStringLiteral("✎"), QStringLiteral("edit")},
        {QStringLiteral("↻"), QStringLiteral("refresh")},
        {QStringLiteral("⟳"), QStringLiteral("my_location")},
        {QStringLiteral("⌖"), QStringLiteral("location_off")},
        {QStringLiteral("⌕"), QStringLiteral("search")},
        {QStringLiteral("⚙"), QStringLiteral("settings")},
        {QStringLiteral("▶"), QStringLiteral("play_arrow")},
        {QStringLiteral("♂"), QStringLiteral("male")},
        {QStringLiteral("♀"), QStringLiteral("female")},
        {QStringLiteral("↑"), QStringLiteral("arrow_upward")},
        {QStringLiteral("↓"), QStringLiteral("arrow_downward")},
        {QStringLiteral("︿"), QStringLiteral("expand_less")},
        {QStringLiteral("▲"), QStringLiteral("expand_less")},
        {QStringLiteral("▼"), QStringLiteral("expand_more")},
        {QStringLiteral("☺"), QStringLiteral("insert_emoticon")},
        {QStringLiteral("🎤"), QStringLiteral("mic")},
        {QStringLiteral("♪"), QStringLiteral("volume_up")},
        {QStringLiteral("≡"), QStringLiteral("attach_file")},
        {QStringLiteral("∅"), QStringLiteral("inbox")},
        {QStringLiteral("★"), QStringLiteral("star")},
        {QStringLiteral("●"), QStringLiteral("circle")},
        {QStringLiteral("↩"), QStringLiteral("reply")},
        {QStringLiteral("⌘"), QStringLiteral("place")},
        {QStringLiteral("▦"), QStringLiteral("apps")},
        {QStringLiteral("!"), QStringLiteral("error")},
        {QStringLiteral(")"), QStringLiteral("volume_mute")},
        {QStringLiteral("))"), QStringLiteral("volume_down")},
        {QStringLiteral(")))"), QStringLiteral("volume_up")},
    };
    return table.value(label);
}

// Corner radius of a flat shape of the first line form, from its name: buttons, boxes and bubbles
// are rounded, dots and marks round, bars and rows square.
double radiusForName(const QString& n, int w, int h) {
    // The tests run from special to general, and the order matters: "online" and "on_line" also
    // contain "line" and would come out square if the bar test were made first.
    const int side = qMin(w, h);
    if (has(n, "dot") || has(n, "tip_new") || n == QLatin1String("on_line") || n == QLatin1String("unline") ||
        has(n, "tip_bg") || has(n, "online") || has(n, "offline"))
        return -1;
    // Both operands are whole numbers, so a bubble 20 points high gets 20 / 3 = 6, and from 24
    // points on the radius stays at 8.
    if (has(n, "dialogue_left") || has(n, "dialogue_right")) return qMin(8, side / 3);
    if (has(n, "line") || has(n, "list") || has(n, "topbar") || has(n, "navigate") || has(n, "bg_") ||
        n.endsWith(QLatin1String("_bg")) || has(n, "dropdown") || has(n, "Default"))
        return 0;
    // A 60 by 30 button would get 30 / 4 = 7.5 and is held at 5; a 12 point box gets 3.
    if (has(n, "_bt") || has(n, "bt_") || has(n, "box") || has(n, "_ic_") || has(n, "button") ||
        has(n, "subscript"))
        return qMin(5.0, side / 4.0);
    // Names without a known part get slight rounding: 2 points for a side of 12, and at most 3.
    return qMin(3.0, side / 6.0);
}

// The look of a line of the first form: a glyph (from the name, else from a one-symbol label) on
// the colour, or a text badge, or a flat shape; the default heads become a silhouette and the tab
// bar's "^" labels a glyph above the title.
Entry legacyLook(const QString& name, int w, int h, const QColor& colour, QString label) {
    // The cases are tried in a fixed order, each returning as soon as it fits: tab label, default
    // head, group picture, glyph, word, plain shape. A case placed earlier takes names away from
    // the later ones.
    Entry e;
    e.name = name, e.width = w, e.height = h;
    // The same limit as in contrastOn; below it the colour counts as a faint backdrop and not as a
    // fill.
    const bool clear = colour.alpha() < 90;
    if (label.startsWith(QLatin1Char('^'))) {
        e.kind = Kind::Tab;
        e.fg = colour;
        e.glyph = has(name, "home")     ? QStringLiteral("home")
                  : has(name, "circle") ? QStringLiteral("groups")
                  : has(name, "chat")   ? QStringLiteral("chat")
                  : has(name, "myself") ? QStringLiteral("person")
                                        : QString();
        // A tab whose name has none of the four words keeps its label as text, without the leading
        // "^".
        if (e.glyph.isEmpty()) e.kind = Kind::Text, e.glyph = label.mid(1), e.bg = Qt::transparent;
        return e;
    }
    // Circle and subject heads contain the same part but show no single person, so they are kept
    // out here; the next test picks up the circle ones.
    if (has(name, "defaultavatar") && !has(name, "circle") && !has(name, "subject")) {
        e.kind = Kind::Person;
        e.bg = colour;
        // The silhouette is a lighter shade of its own background, so one manifest colour is
        // enough for both.
        e.fg = colour.lighter(135);
        e.radius = -1;
        return e;
    }
    if (has(name, "circle_ic_defaultavatar") || has(name, "defaultcircle") ||
        has(name, "classification_defaultavatar")) {
        e.kind = Kind::Icon;
        e.glyph = QStringLiteral("groups");
        e.bg = colour, e.fg = Qt::white;
        // An 80 point picture gets a radius of 10.
        e.radius = qMin(w, h) / 8.0;
        return e;
    }
    // The label's symbol, else the name's glyph; a word label of a name without one ("跳过",
    // "打招呼") stays a word: a text button or badge.
    QString glyph = glyphForSymbol(label);
    // The label is asked first, so a symbol written in the manifest overrides whatever the name
    // would suggest.
    if (glyph.isEmpty()) glyph = glyphForName(name);
    if (!glyph.isEmpty()) {
        e.kind = Kind::Icon;
        e.glyph = glyph;
        if (clear) {
            // A glyph on a clear bar button: white; a pressed state gets a soft round backdrop.
            e.fg = (has(name, "ttb") || has(name, "notice") || has(name, "announcement") ||
                    has(name, "recording"))
                       ? QColor(Qt::white)
                       : QColor(0x7a, 0x7a, 0x7a);
            // The faint colour is still passed on as the backdrop. With alpha 0 nothing is painted
            // and draw picks the glyph size for a clear ground.
            e.bg = colour;
            e.radius = -1;
        } else if (qMin(w, h) <= 24 && !has(name, "expression_")) {
            // Small marks: the glyph itself in the colour.
            e.fg = colour;
            e.bg = Qt::transparent;
        } else {
            e.bg = colour;
            e.fg = contrastOn(colour);
            e.radius = radiusForName(name, w, h);
            // radiusForName gives 0 for names such as lists and bars, but a filled tile with a
            // glyph is rounded all the same: a side of 60 gives 10.
            if (e.radius == 0) e.radius = qMin(w, h) / 6.0;
        }
        return e;
    }
    if (!label.isEmpty()) {
        e.kind = Kind::Text;
        e.glyph = label;
        e.bg = colour;
        e.fg = clear ? QColor(Qt::white) : contrastOn(colour);
        // On a clear ground the badge is a pill; on a solid one the corners are a quarter of the
        // shorter side, at most 4 points.
        e.radius = clear ? -2 : qMin(4.0, qMin(w, h) / 4.0);
        return e;
    }
    // Neither glyph nor word was found, so the colour itself is the picture. It goes into fg
    // because draw fills shapes with that field.
    e.kind = Kind::Shape;
    e.fg = colour;
    e.radius = radiusForName(name, w, h);
    // White boxes and buttons on a white screen keep a hairline edge.
    if (colour.alpha() == 255 && colour.lightness() > 235 && e.radius > 0) e.line = QColor(0xdd, 0xdd, 0xdd);
    return e;
}

// Reads one manifest line into entry. Only a complete, valid line changes entry; otherwise error
// holds the reason and false is returned.
bool parseLine(const QString& raw, Entry* entry, QString* error) {
    // Any run of blanks separates parts, so a label of several words is later joined again with
    // single blanks.
    const QStringList parts = raw.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // The name becomes a file name. Letters and digits of any script are allowed, but no slash,
    // and no dot except in a final ".jpg".
    static const QRegularExpression nameRule(QStringLiteral("^[\\p{L}\\p{N}_\\-\\[\\]]+(\\.jpg)?$"));
    if (parts.isEmpty() || !nameRule.match(parts[0]).hasMatch()) {
        *error = QStringLiteral("bad name ") + (parts.isEmpty() ? QString() : parts[0]);
        return false;
    }
    static const QRegularExpression sizeRule(QStringLiteral("^(\\d+)x(\\d+)$"));
    // The second part alone tells the two forms apart: 30x20 matches and selects the newer form, a
    // bare 30 selects the first.
    const auto sizeMatch = parts.size() > 1 ? sizeRule.match(parts[1]) : QRegularExpressionMatch();
    int w = 0, h = 0;
    if (sizeMatch.hasMatch()) {
        w = sizeMatch.captured(1).toInt();
        h = sizeMatch.captured(2).toInt();
    } else {
        if (parts.size() < 4) {
            *error = QStringLiteral("expected: name width height colour [label]");
            return false;
        }
        bool okW = false, okH = false;
        w = parts[1].toInt(&okW);
        h = parts[2].toInt(&okH);
        // A size that is not a number is set to zero so that the range check below reports it
        // along with the others. A number too large for int converts to 0 as well.
        if (!okW || !okH) w = h = 0;
    }
    if (w < 1 || h < 1 || w > 2000 || h > 2000) {
        *error = QStringLiteral("bad size");
        return false;
    }
    if (!sizeMatch.hasMatch()) {
        const auto colour = parseColour(parts[3]);
        if (!colour) {
            *error = QStringLiteral("colour must be rrggbb or rrggbbaa");
            return false;
        }
        *entry = legacyLook(parts[0], w, h, *colour, parts.mid(4).join(QLatin1Char(' ')));
        return true;
    }
    // The second form: what, one or two colours, options.
    if (parts.size() < 4) {
        *error = QStringLiteral("expected: name WxH what colour [colour] [key=value...]");
        return false;
    }
    Entry e;
    e.name = parts[0], e.width = w, e.height = h;
    const QString what = parts[2];
    if (what.startsWith(QLatin1String("icon:"))) {
        e.kind = Kind::Icon, e.glyph = what.mid(5);
    } else if (what.startsWith(QLatin1String("tab:"))) {
        e.kind = Kind::Tab, e.glyph = what.mid(4);
    } else if (what.startsWith(QLatin1String("text:"))) {
        e.kind = Kind::Text, e.glyph = what.mid(5);
        // Blanks already separate the parts of the line, so a label writes them as underscores:
        // text:Log_in shows "Log in".
        e.glyph.replace(QLatin1Char('_'), QLatin1Char(' '));
    } else if (what == QLatin1String("person")) {
        e.kind = Kind::Person, e.glyph = QStringLiteral("person");
    } else if (what == QLatin1String("shape")) {
        e.kind = Kind::Shape;
    } else if (what == QLatin1String("fade")) {
        e.kind = Kind::Fade;
    } else {
        *error = QStringLiteral("unknown kind ") + what +
                 QStringLiteral(" (icon:, tab:, text:, person, shape, fade)");
        return false;
    }
    // Catches a bare "icon:", "tab:" or "text:". The other kinds need no name after the colon.
    if (e.glyph.isEmpty() && (e.kind == Kind::Icon || e.kind == Kind::Tab || e.kind == Kind::Text)) {
        *error = QStringLiteral("missing glyph or text after ") + what;
        return false;
    }
    QList<QColor> colours;
    // Colours and options may be mixed in any order: a part without "=" is a colour, and a third
    // colour is refused. The order of the two colours counts, the first being the foreground.
    for (int i = 3; i < parts.size(); ++i) {
        const QString& p = parts[i];
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq < 0) {
            const auto c = parseColour(p);
            if (!c || colours.size() == 2) {
                *error = QStringLiteral("bad colour ") + p;
                return false;
            }
            colours << *c;
            continue;
        }
        // Split at the first "="; an unknown key or an unreadable value leaves ok false and ends
        // in the shared message below.
        const QString key = p.left(eq), value = p.mid(eq + 1);
        bool ok = true;
        if (key == QLatin1String("r")) {
            // The word "round" is stored as -1, the value draw treats as an ellipse.
            e.radius = value == QLatin1String("round") ? -1 : value.toDouble(&ok);
        } else if (key == QLatin1String("size")) {
            e.glyphSize = value.toDouble(&ok);
        } else if (key == QLatin1String("line")) {
            const auto c = parseColour(value);
            // The result is read only when it holds a colour, since parseColour returns an empty
            // optional on bad digits.
            ok = c.has_value();
            if (ok) e.line = *c;
        } else if (key == QLatin1String("turn")) {
            e.turn = value.toDouble(&ok);
        } else if (key == QLatin1String("flip")) {
            ok = value == QLatin1String("h");
            e.mirrored = ok;
        } else {
            ok = false;
        }
        if (!ok) {
            *error =
                QStringLiteral("bad option ") + p +
                QStringLiteral(" (r=<points>|round, size=<points>, line=<colour>, turn=<degrees>, flip=h)");
            return false;
        }
    }
    if (colours.isEmpty()) {
        *error = QStringLiteral("missing colour");
        return false;
    }
    e.fg = colours[0];
    if (colours.size() > 1) e.bg = colours[1];
    *entry = e;
    return true;
}

// ---- drawing

QPainterPath outline(const QRectF& r, double radius) {
    // Turns the radius convention into a path. The radius is in pixels here and belongs to the
    // rectangle passed in, so an inset rectangle still gets matching corners.
    QPainterPath path;
    if (radius < 0) {
        path.addEllipse(r);
    } else if (radius > 0) {
        path.addRoundedRect(r, radius, radius);
    } else {
        path.addRect(r);
    }
    return path;
}

void drawGlyph(QPainter& p, const QRectF& box, const QString& glyph, const QColor& colour, double pixelSize) {
    QFont font(gFont->family);
    // Qt does not accept a pixel size of 0 or less, so very small pictures are held at 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setStyleStrategy(QFont::PreferAntialias);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, gFont->text(glyph));
}

// Finds the largest bold size, from maxPixels down in half-pixel steps, at which the text takes at
// most 90% of the width and the full height. At 5 pixels the search ends and the text is drawn
// whether it fits or not.
void fitText(QPainter& p, const QRectF& box, const QString& text, const QColor& colour, double maxPixels) {
    QFont font;
    font.setBold(true);
    double px = maxPixels;
    for (; px > 5; px -= 0.5) {
        font.setPixelSize(qRound(px));
        const QFontMetricsF m(font);
        if (m.horizontalAdvance(text) <= box.width() * 0.9 && m.height() <= box.height()) break;
    }
    font.setPixelSize(qMax(5, qRound(px)));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// Renders an entry at the given scale. Everything inside is computed in pixels, so each length
// taken from the entry in points must be multiplied by scale, or the two sizes of a picture would
// look different.
QImage draw(const Entry& e, int scale) {
    QImage image(e.width * scale, e.height * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is painted with
    // partial coverage.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF all(0, 0, image.width(), image.height());
    // r = -1: round; -2: a pill (half the height).
    const double radius = e.radius == -2 ? qMin(all.width(), all.height()) / 2
                          : e.radius < 0 ? -1
                                         : e.radius * scale;
    const double side = qMin(all.width(), all.height());
    // Fills the outline and strokes its edge if there is one. With both colours fully clear it
    // does nothing, which is how icons without a ground stay transparent.
    auto fillShape = [&](const QColor& fill) {
        if (fill.alpha() == 0 && e.line.alpha() == 0) return;
        // A stroke is centred on its path, so half its width would fall outside the picture. At
        // scale 2 the pen is 2 pixels wide and the path moves in by 1, so the edge covers the
        // outermost 2 pixels.
        const double inset = e.line.alpha() ? 0.5 * scale : 0;
        const QPainterPath path = outline(all.adjusted(inset, inset, -inset, -inset), radius);
        p.fillPath(path, fill);
        if (e.line.alpha()) p.strokePath(path, QPen(e.line, scale));
    };
    switch (e.kind) {
        case Kind::Shape:
            fillShape(e.fg);
            break;
        case Kind::Icon: {
            fillShape(e.bg);
            // Bar and toolbar glyphs keep the usual 24-point icon size on bigger buttons.
            // A chevron in a narrow picture takes its height.
            const bool chevron = e.glyph.startsWith(QLatin1String("chevron")) ||
                                 e.glyph.startsWith(QLatin1String("arrow_back_ios")) ||
                                 e.glyph.startsWith(QLatin1String("expand_"));
            // Limited to twice the short side so that a very long strip does not blow up its
            // chevron. A 12 by 30 picture at scale 1 gives 24, and the chevron becomes 21.6 pixels
            // instead of 10.8.
            const double longSide = qMin(qMax(all.width(), all.height()), 2 * side);
            // An explicit size wins. Otherwise, at scale 1, a 44 by 44 picture gets a glyph of
            // 26.4 pixels on a filled ground, and 24 on a clear one, where 39.6 is cut to the
            // usual size.
            const double px = e.glyphSize > 0                ? e.glyphSize * scale
                              : chevron && e.bg.alpha() == 0 ? qMin(longSide * 0.9, 24.0 * scale)
                              : e.bg.alpha() > 0             ? side * 0.6
                                                             : qMin(side * 0.9, 24.0 * scale);
            // A glyph shown moving (a phone shaken to one side) is flipped and turned about the
            // centre.
            p.save();
            // Painter transforms act on the drawing in reverse order: the centre is moved to the
            // origin, then the glyph is flipped, then turned, then moved back. Swapping the flip
            // and the turn would reverse the direction of the turn.
            p.translate(all.center());
            p.rotate(e.turn);
            if (e.mirrored) p.scale(-1, 1);
            p.translate(-all.center());
            drawGlyph(p, all, e.glyph, e.fg, px);
            p.restore();
            break;
        }
        case Kind::Tab: {
            // The glyph in the upper part; the tab bar lays its title under it.
            const double px = e.glyphSize > 0 ? e.glyphSize * scale : all.height() * 0.5;
            // The box starts 3 points from the top and is as high as the glyph; for a 48 point
            // picture that is 24 points, which leaves 21 below.
            drawGlyph(p, QRectF(0, 3 * scale, all.width(), px), e.glyph, e.fg, px);
            break;
        }
        case Kind::Text:
            fillShape(e.bg);
            // The start size depends on the height. At scale 1, a 16 pixel badge starts at 12, a
            // 40 pixel one at 15 because 22 is over the cap, and a 100 pixel one at 25, where a
            // quarter of the height exceeds 15. fitText may still shrink it.
            fitText(p, all.adjusted(2 * scale, 0, -2 * scale, 0), e.glyph, e.fg,
                    e.glyphSize > 0 ? e.glyphSize * scale
                                    : qMin(all.height() * (all.height() < 20 * scale ? 0.75 : 0.55),
                                           qMax(15.0 * scale, all.height() / 4)));
            break;
        case Kind::Fade: {
            // The colour at both ends, fading to clear over a third of the width each.
            const double run = all.width() / 3;
            // The same red, green and blue with alpha 0, so that only the opacity changes along
            // the run.
            QColor clear = e.fg;
            clear.setAlpha(0);
            QLinearGradient left(0, 0, run, 0), right(all.width() - run, 0, all.width(), 0);
            left.setColorAt(0, e.fg), left.setColorAt(1, clear);
            right.setColorAt(0, clear), right.setColorAt(1, e.fg);
            p.fillRect(QRectF(0, 0, run, all.height()), left);
            p.fillRect(QRectF(all.width() - run, 0, run, all.height()), right);
            break;
        }
        case Kind::Person: {
            // A head and shoulders cut by the frame of the picture.
            QPainterPath clip = radius < 0 ? outline(all, -1) : outline(all, radius);
            p.fillPath(clip, e.bg);
            // The glyph is larger than the picture and reaches over its lower edge, so without the
            // clip it would paint outside a round frame.
            p.setClipPath(clip);
            const double px = side * 1.05;
            // For a picture 100 pixels square the glyph box is 105 wide, starts 9.7 from the top
            // and ends 14.7 below the bottom, which cuts the shoulders off at the frame.
            drawGlyph(p, QRectF(all.center().x() - px / 2, all.bottom() - px * 0.86, px, px),
                      QStringLiteral("person"), e.fg, px);
            break;
        }
    }
    // Painting is finished before the image is returned, since the painter would otherwise still
    // be active on it while the result is handed over.
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to happen before the application object is created, which reads the variable. A platform
    // already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The arguments are taken from the application, after Qt has removed the options it handles
    // itself; the program name is dropped.
    QStringList args = app.arguments().mid(1);
    QString fontFile =
        QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
    QString codepointFile =
        QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");
    QString sheetFile;
    // Options come in pairs and before the two paths. The first part that is not a known option
    // ends the loop and counts as a path.
    while (args.size() >= 2 && args[0].startsWith(QLatin1String("--"))) {
        if (args[0] == QLatin1String("--font")) {
            fontFile = args[1];
        } else if (args[0] == QLatin1String("--codepoints")) {
            codepointFile = args[1];
        } else if (args[0] == QLatin1String("--sheet")) {
            sheetFile = args[1];
        } else {
            break;
        }
        args = args.mid(2);
    }
    // Wrong usage ends with 2; a failure to read, parse or write ends with 1.
    if (args.size() != 2) {
        std::fprintf(
            stderr,
            "usage: placeholder_images [--font <ttf> --codepoints <file>] [--sheet <png>] <manifest> "
            "<output folder>\n");
        return 2;
    }
    IconFont font;
    QString error;
    if (!font.load(fontFile, codepointFile, &error)) {
        std::fprintf(stderr, "%s (Debian package fonts-material-design-icons-iconfont)\n", qPrintable(error));
        return 1;
    }
    // From here on glyphs can be drawn; font stays alive until main returns.
    gFont = &font;
    QFile manifest(args[0]);
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[0]));
        return 1;
    }
    const QDir out(args[1]);
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(args[1]));
        return 1;
    }
    QTextStream in(&manifest);
    int lineNo = 0, written = 0, failures = 0;
    // Maps each name to the line where it was accepted, so that the message on a repeated name can
    // point back to it.
    QHash<QString, int> firstLine;
    // Filled only when a sheet is asked for; otherwise the pictures are not kept in memory after
    // being saved.
    QList<QPair<QString, QImage>> drawn;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Counted before blank lines and comments are skipped, so the reported numbers match those
        // in an editor.
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        Entry entry;
        if (!parseLine(line, &entry, &error)) {
            std::fprintf(stderr, "%s:%d: %s\n", qPrintable(args[0]), lineNo, qPrintable(error));
            // A bad line is counted and passed over, so one run reports all of them; the count
            // decides the exit code at the end.
            ++failures;
            continue;
        }
        for (const QString& g : {entry.glyph}) {
            // An unknown name gives 0 here and is reported just like a code point the font does
            // not contain. Text entries also use this field, for their label, so the kind is
            // checked before anything is reported.
            const char32_t cp = font.codepoints.value(g);
            if ((entry.kind == Kind::Icon || entry.kind == Kind::Tab) &&
                (!cp || !QFontMetrics(QFont(font.family)).inFontUcs4(cp))) {
                std::fprintf(stderr, "%s:%d: no glyph named %s in the icon font\n", qPrintable(args[0]),
                             lineNo, qPrintable(g));
                ++failures;
            }
        }
        // Each name stands once: a second line would silently change the picture every other
        // screen using that name shows.
        if (firstLine.contains(entry.name)) {
            std::fprintf(stderr, "%s:%d: %s is listed before on line %d\n", qPrintable(args[0]), lineNo,
                         qPrintable(entry.name), firstLine.value(entry.name));
            ++failures;
            continue;
        }
        firstLine.insert(entry.name, lineNo);
        const bool jpeg = entry.name.endsWith(QLatin1String(".jpg"));
        for (int scale : {1, 2}) {
            // A JPEG is written in one pass, the one where scale is 2, but is drawn below with
            // scale 1 and so keeps the manifest size in pixels.
            if (jpeg && scale == 1) continue;
            QString file = entry.name;
            if (!jpeg) file += scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png");
            QImage image = draw(entry, jpeg ? 1 : scale);
            if (scale == 2 && !sheetFile.isEmpty()) drawn.append({entry.name, image});
            // JPEG stores no transparency, so the alpha channel is dropped before saving.
            if (jpeg) image = image.convertToFormat(QImage::Format_RGB32);
            // The format is passed explicitly and does not depend on how the file name ends.
            if (!image.save(out.filePath(file), jpeg ? "jpg" : "png")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(file)));
                ++failures;
            } else {
                ++written;
            }
        }
    }
    std::printf("%d pictures written\n", written);
    if (!sheetFile.isEmpty()) {
        // A contact sheet of every picture on a neutral ground.
        const QList<QPair<QString, QImage>>& last = drawn;
        // Pages of 80 pictures: sheet.png, sheet-2.png, ...
        const int cell = 120, columns = 10, perPage = 80;
        QFont small;
        small.setPixelSize(9);
        // With 200 pictures the loop makes three pages, of 80, 80 and 40.
        for (int page = 0; page * perPage < last.size(); ++page) {
            const int count = int(qMin<qsizetype>(perPage, last.size() - page * perPage));
            // The row count is rounded up: 25 pictures need (25 + 9) / 10 = 3 rows, so the last
            // page is only as high as it has to be.
            QImage sheet(cell * columns, cell * ((count + columns - 1) / columns), QImage::Format_RGB32);
            sheet.fill(QColor(0xb8, 0xc4, 0xcc));
            QPainter p(&sheet);
            p.setFont(small);
            for (int k = 0; k < count; ++k) {
                const auto& [name, img] = last[page * perPage + k];
                // k counts within the page: 23 lands in column 3 of row 2, at x 360 and y 240.
                const QRect box((k % columns) * cell, (k / columns) * cell, cell, cell);
                // Large pictures shrink to fit 100 by 96 with their proportions kept; smaller ones
                // are shown pixel for pixel and are not enlarged.
                const QImage fit = img.width() > 100 || img.height() > 96
                                       ? img.scaled(100, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                       : img;
                // Centred in the upper 100 pixels of the cell, leaving 20 for the name: a 48 pixel
                // square sits 36 from the left and 26 from the top.
                p.drawImage(box.x() + (cell - fit.width()) / 2, box.y() + (100 - fit.height()) / 2, fit);
                p.setPen(Qt::black);
                p.drawText(QRect(box.x(), box.y() + 100, cell, 20), Qt::AlignCenter, name);
            }
            p.end();
            QString file = sheetFile;
            if (page > 0)
                file.insert(file.lastIndexOf(QLatin1Char('.')), QStringLiteral("-%1").arg(page + 1));
            sheet.save(file);
        }
    }
    // Any failure makes the exit code 1, even though the other pictures have been written, so a
    // build step can notice it.
    return failures ? 1 : 0;
}
