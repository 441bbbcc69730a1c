/*
 * Checks the theme's colours, text styles, mode switching and fonts against values written out by
 * hand. The colour tests begin with Palette itself and then follow the same colours through
 * buildTheme(), controlsPalette(), TextScale and Theme, so one changed palette entry can fail
 * several tests. Tables of rows sit in the slots ending in _data, and some values are read through
 * Qt's meta-object system, the way QML reaches them. The mode test relies on the event loop to
 * finish an animation, and the font test registers the font files itself before its first row.
 */
#include "ui/fonts.h"
#include "ui/palette.h"
#include "ui/theme.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

#include <thread>

using namespace kivelle;

// QTest calls a test slot once for each row that the slot of the same name plus _data adds, and
// does not run the _data slots as tests. Slots without such a partner run once.
class TstTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void palettes_data();
    void palettes();
    void buildThemeRoles();
    void controlsPaletteFollowsTheme();
    void lerp();
    void textScale_data();
    void textScale();
    void themeModeSwitchesPalette();
    void fontsResolve_data();
    void fontsResolve();
};

// Each row gives one field's colour as 0xAARRGGBB in both palettes. QTest compares the type of
// every streamed value with its column at run time, so the enum is cast to int here and cast back
// in palettes().
void TstTheme::palettes_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QRgb>("light");
    QTest::addColumn<QRgb>("dark");
    QTest::newRow("bg") << int(Palette::Bg) << QRgb(0xFFFBF3F7) << QRgb(0xFF170B1D);
    QTest::newRow("bgDeep") << int(Palette::BgDeep) << QRgb(0xFFF3E4EE) << QRgb(0xFF0F0714);
    QTest::newRow("card") << int(Palette::Card) << QRgb(0xFFFFFFFF) << QRgb(0xFF221229);
    QTest::newRow("cardHi") << int(Palette::CardHi) << QRgb(0xFFF7EBF2) << QRgb(0xFF2E1937);
    QTest::newRow("border") << int(Palette::Border) << QRgb(0xFFE9D2E0) << QRgb(0xFF432651);
    QTest::newRow("ink") << int(Palette::Ink) << QRgb(0xFF2B1431) << QRgb(0xFFF7ECF4);
    QTest::newRow("inkMuted") << int(Palette::InkMuted) << QRgb(0xFF6F5577) << QRgb(0xFFC8AECB);
    QTest::newRow("inkFaint") << int(Palette::InkFaint) << QRgb(0xFF7F6A87) << QRgb(0xFF8E7495);
    QTest::newRow("rose") << int(Palette::Rose) << QRgb(0xFFC42F74) << QRgb(0xFFD93F86);
    QTest::newRow("roseSoft") << int(Palette::RoseSoft) << QRgb(0xFFFBE0EC) << QRgb(0xFF4A1E3C);
    QTest::newRow("gold") << int(Palette::Gold) << QRgb(0xFF9A6516) << QRgb(0xFFEDC071);
    QTest::newRow("goldSoft") << int(Palette::GoldSoft) << QRgb(0xFFF8EBD3) << QRgb(0xFF4A3520);
    QTest::newRow("violet") << int(Palette::Violet) << QRgb(0xFF7446C4) << QRgb(0xFF9D6BEA);
    QTest::newRow("green") << int(Palette::Green) << QRgb(0xFF1E8F62) << QRgb(0xFF6BD9A8);
    QTest::newRow("red") << int(Palette::Red) << QRgb(0xFFC9304A) << QRgb(0xFFFF7A8A);
    QTest::newRow("shade") << int(Palette::Shade) << QRgb(0xFFEDE1E9) << QRgb(0xFF1B0F21);
}

void TstTheme::palettes()
{
    QFETCH(int, field);
    QFETCH(QRgb, light);
    QFETCH(QRgb, dark);
    QCOMPARE(Palette::light().rgba(Palette::Field(field)), light);
    QCOMPARE(Palette::dark().rgba(Palette::Field(field)), dark);
    // The QML property of the same name reads the same colour.
    const QMetaObject& meta = Palette::staticMetaObject;
    // The field number doubles as an index among Palette's own properties, so the properties have
    // to stand in the order of the Field enum; propertyOffset() skips inherited ones. A property
    // inserted in the middle would make later rows read a neighbour's colour. The row name is only
    // a label and is not compared with the property's name.
    const QMetaProperty prop = meta.property(meta.propertyOffset() + field);
    const Palette darkPalette = Palette::dark();
    QCOMPARE(prop.readOnGadget(&darkPalette).value<QColor>().rgba(), dark);
}

// The expected numbers repeat entries of palettes_data(): 2B1431 is the light ink and F7ECF4 the
// dark one, so body text has to take the ink of its own theme. A changed ink must be changed here
// and in textScale_data() too.
void TstTheme::buildThemeRoles()
{
    const ThemeData light = buildTheme(false);
    const ThemeData dark = buildTheme(true);
    QCOMPARE(light.pal.bg().rgba(), QRgb(0xFFFBF3F7));
    QCOMPARE(light.text.bodyMedium.color.rgba(), QRgb(0xFF2B1431));
    QCOMPARE(dark.pal.bg().rgba(), QRgb(0xFF170B1D));
    QCOMPARE(dark.text.bodyMedium.color.rgba(), QRgb(0xFFF7ECF4));
    // Text on the gold secondary colour.
    QCOMPARE(light.looks.onSecondary.rgba(), QRgb(0xFFFFFFFF));
    // 0F0714 is bgDeep of the dark palette. Gold is pale there (EDC071) and needs dark text, while
    // the deeper gold of the light theme takes white.
    QCOMPARE(dark.looks.onSecondary.rgba(), QRgb(0xFF0F0714));
    // Tooltip and notice: dark on light, fixed colours in the dark theme.
    QCOMPARE(light.looks.tooltipBackground.rgba(), QRgb(0xFF2B1431));
    QCOMPARE(light.looks.noticeBackground.rgba(), QRgb(0xFF2B1431));
    QCOMPARE(light.looks.noticeText.color.rgba(), QRgb(0xFFFFFFFF));
    // 341C40 and the notice's 3A2046 are not in the dark column of palettes_data(), so these
    // expectations do not move with the palette.
    QCOMPARE(dark.looks.tooltipBackground.rgba(), QRgb(0xFF341C40));
    QCOMPARE(dark.looks.noticeBackground.rgba(), QRgb(0xFF3A2046));
    QCOMPARE(dark.looks.noticeText.color.rgba(), QRgb(0xFFF7ECF4));
    QCOMPARE(light.looks.tooltipDelay, 350);
    // The gradient runs from rose to gold of the palette.
    QCOMPARE(light.pal.roseGold()[0].rgba(), QRgb(0xFFC42F74));
    QCOMPARE(light.pal.roseGold()[1].rgba(), QRgb(0xFF9A6516));
}

void TstTheme::controlsPaletteFollowsTheme()
{
    // Qt's own dialogs draw with these roles: text stays readable on its
    // background in both themes, and a chosen row is tinted rose and keeps the ink colour.
    for (const Palette& pal : { Palette::light(), Palette::dark() }) {
        // color() without a group reads the active group of a fresh QPalette. The disabled group
        // is asked for by name in the last check, where text has to be faint instead of ink.
        const QPalette qt = controlsPalette(pal);
        QCOMPARE(qt.color(QPalette::Window), pal.card());
        QCOMPARE(qt.color(QPalette::WindowText), pal.ink());
        QCOMPARE(qt.color(QPalette::Base), pal.bg());
        QCOMPARE(qt.color(QPalette::Text), pal.ink());
        QCOMPARE(qt.color(QPalette::ButtonText), pal.ink());
        QCOMPARE(qt.color(QPalette::Highlight), pal.rose());
        QCOMPARE(qt.color(QPalette::HighlightedText), pal.ink());
        QCOMPARE(qt.color(QPalette::Disabled, QPalette::Text), pal.inkFaint());
    }
}

void TstTheme::lerp()
{
    const Palette light = Palette::light();
    const Palette dark = Palette::dark();
    // Without a target the palette stays as it is, whatever the fraction. The fractions 0 and 1
    // have to give the two ends exactly, with no rounding error.
    QCOMPARE(light.lerp(std::nullopt, 0.5), light);
    QCOMPARE(light.lerp(dark, 0), light);
    QCOMPARE(light.lerp(dark, 1), dark);
    const Palette half = light.lerp(dark, 0.5);
    for (int i = 0; i < Palette::FieldCount; ++i) {
        const QRgb a = light.colors()[i], b = dark.colors()[i], m = half.colors()[i];
        using Channel = int (*)(QRgb);
        // The cast picks the QRgb version of each Qt function. Comparing twice the middle with the
        // sum avoids halves: card's red goes from FF to 22, 255 + 34 = 289, so 144 and 145 both
        // pass with a difference of 1, while 143 or 146 fails with 3.
        for (Channel channel : { Channel(qRed), Channel(qGreen), Channel(qBlue), Channel(qAlpha) })
            QVERIFY2(std::abs(2 * channel(m) - channel(a) - channel(b)) <= 1, qPrintable(QString::number(i)));
    }
    // bg: FB→17 gives 0x89 (rounded), F3→0B gives 0x7F, F7→1D gives 0x8A.
    QCOMPARE(half.bg().rgba(), qRgba(0x89, 0x7F, 0x8A, 0xFF));
}

void TstTheme::textScale_data()
{
    // The style column holds the name of a TextScale property, which textScale() looks up as text.
    // Sizes need their decimal point: a plain 34 would be an int and fail QTest's type check
    // against the qreal column.
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<int>("weight");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<QRgb>("color");
    QTest::newRow("displaySmall") << "displaySmall"
                                  << "Playfair" << 34.0 << 700 << 1.15 << QRgb(0xFF2B1431);
    QTest::newRow("headlineMedium") << "headlineMedium"
                                    << "Playfair" << 28.0 << 700 << 1.15 << QRgb(0xFF2B1431);
    QTest::newRow("headlineSmall") << "headlineSmall"
                                   << "Playfair" << 22.0 << 600 << 1.15 << QRgb(0xFF2B1431);
    QTest::newRow("titleLarge") << "titleLarge"
                                << "Playfair" << 19.0 << 600 << 1.15 << QRgb(0xFF2B1431);
    QTest::newRow("titleMedium") << "titleMedium"
                                 << "Nunito" << 15.0 << 700 << 1.35 << QRgb(0xFF2B1431);
    QTest::newRow("titleSmall") << "titleSmall"
                                << "Nunito" << 13.0 << 700 << 1.35 << QRgb(0xFF6F5577);
    QTest::newRow("bodyLarge") << "bodyLarge"
                               << "Nunito" << 15.0 << 500 << 1.35 << QRgb(0xFF2B1431);
    QTest::newRow("bodyMedium") << "bodyMedium"
                                << "Nunito" << 14.0 << 500 << 1.35 << QRgb(0xFF2B1431);
    QTest::newRow("bodySmall") << "bodySmall"
                               << "Nunito" << 12.5 << 500 << 1.35 << QRgb(0xFF6F5577);
    QTest::newRow("labelLarge") << "labelLarge"
                                << "Nunito" << 14.0 << 700 << 1.35 << QRgb(0xFF2B1431);
    QTest::newRow("labelMedium") << "labelMedium"
                                 << "Nunito" << 12.5 << 700 << 1.35 << QRgb(0xFF6F5577);
    QTest::newRow("labelSmall") << "labelSmall"
                                << "Nunito" << 11.0 << 700 << 1.2 << QRgb(0xFF7F6A87);
}

void TstTheme::textScale()
{
    QFETCH(QString, style);
    QFETCH(QString, family);
    QFETCH(qreal, size);
    QFETCH(int, weight);
    QFETCH(qreal, height);
    QFETCH(QRgb, color);
    const TextScale scale = TextScale::fromPalette(Palette::light());
    const QMetaObject& meta = TextScale::staticMetaObject;
    // A misspelt style gives index -1 and an invalid property, so the check below stops the row
    // before anything is read from it.
    const QMetaProperty prop = meta.property(meta.indexOfProperty(style.toLatin1()));
    QVERIFY(prop.isValid());
    const auto s = prop.readOnGadget(&scale).value<TextStyle>();
    QCOMPARE(s.font.family(), family);
    QCOMPARE(s.size, size);
    QCOMPARE(int(s.font.weight()), weight);
    QCOMPARE(s.height, height);
    QCOMPARE(s.color.rgba(), color);
    // The line height stays fractional: bodySmall gives 12.5 * 1.35 = 16.875, not a whole pixel.
    // QCOMPARE allows for floating-point error between two qreal values.
    QCOMPARE(s.lineHeight(), size * height);
}

void TstTheme::themeModeSwitchesPalette()
{
    Theme theme;
    // With no duration a mode change is complete when setMode() returns, so the checks can follow
    // directly.
    theme.setChangeDuration(0);
    theme.setMode(ThemeMode::light);
    QCOMPARE(theme.pal(), Palette::light());
    // The spy starts after the light mode is set, so the single signal expected below belongs to
    // the change to dark alone.
    QSignalSpy palSpy(&theme, &Theme::palChanged);
    theme.setMode(ThemeMode::dark);
    QVERIFY(theme.isDark());
    QCOMPARE(theme.pal(), Palette::dark());
    QCOMPARE(theme.text().bodyMedium.color.rgba(), QRgb(0xFFF7ECF4));
    QCOMPARE(palSpy.count(), 1);

    // Animated: passes through intermediate palettes and ends on the light one.
    theme.setChangeDuration(40);
    theme.setMode(ThemeMode::light);
    // The event loop has not run since setMode(), so the animation cannot have reached its end
    // yet.
    QVERIFY(theme.pal() != Palette::light());
    // QTRY_COMPARE keeps processing events until the palettes match or its timeout passes; a plain
    // QCOMPARE would fail here.
    QTRY_COMPARE(theme.pal(), Palette::light());

    // The mode read at start switches at once, and later changes animate again.
    theme.setModeAtOnce(ThemeMode::dark);
    QCOMPARE(theme.pal(), Palette::dark());
    QCOMPARE(theme.changeDuration(), 40);
    // Not being light straight after this call shows that the 40 ms duration is in force again.
    theme.setMode(ThemeMode::light);
    QVERIFY(theme.pal() != Palette::light());
}

void TstTheme::fontsResolve_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("Nunito") << "Nunito";
    QTest::newRow("Playfair") << "Playfair";
    QTest::newRow("Marck") << "Marck";
}

void TstTheme::fontsResolve()
{
    // The files are registered on a worker thread, as the program does at start.
    static const FontRegistration registered = [] {
        // The initializer of the static runs once, on the first row, and later rows reuse its
        // result.
        addFontSubstitutions();
        FontRegistration result;
        std::thread worker([&result] { result = registerFontFiles(); });
        // join() has to come before the return: the worker writes into the local result by
        // reference, and reading it earlier would be a data race.
        worker.join();
        return result;
    }();
    QVERIFY(registered.ok);
    QFETCH(QString, family);
    const QFontInfo info(QFont(family, 20));
    // QFontInfo reports the font really matched, not the one asked for, so a silent fallback to
    // another family shows here. Only the start is compared, which lets the matched name be
    // longer.
    QVERIFY2(info.family().startsWith(family), qPrintable(info.family()));
    QVERIFY(QFontDatabase::families().contains(registered.iconFamily));
    // The theme's own name for the icon font is the one registered.
    QCOMPARE(Theme().iconFamily(), registered.iconFamily);
    // An icon's name shapes to its one glyph.
    QTextLayout layout(QStringLiteral("menu_book"), QFont(registered.iconFamily, 24));
    // A line can only be created between beginLayout() and endLayout(), and without a line there
    // would be no glyph runs to look at.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QCOMPARE(runs.size(), 1);
    // Nine characters have to become one glyph. Without the font's ligature the name would be
    // drawn as separate letters.
    QCOMPARE(runs.first().glyphIndexes().size(), 1);
    // Glyph 0 is the font's sign for a missing character.
    QVERIFY(runs.first().glyphIndexes().first() != 0);
}

// Fonts need a GUI application object, which QTEST_MAIN creates before the tests run.
QTEST_MAIN(TstTheme)
#include "tst_theme.moc"
