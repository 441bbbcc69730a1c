import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The story header: blurred logo behind, back button, cover, chips, title,
// notes, actions and the progress ring.
Item {
    id: hero

    required property StoryPageModel pageModel
    required property NoticeQueue notices
    required property NavController nav
    // The room left and right of the content.
    required property real margin
    readonly property var info: pageModel.hero
    readonly property real coverWidth: 380
    // The height of the buttons under the title.
    readonly property real buttonHeight: 46

    implicitHeight: Math.max(270, content.implicitHeight + 2 * Theme.space.xxxl)

    // The logo decoded small, blurred at that size and scaled up: it sits in
    // a layer of its own, so redrawing the chips or the ring never blurs again.
    Item {
        id: backdrop
        objectName: "heroBackdrop"
        anchors.fill: parent
        clip: true
        visible: hero.info.logo !== ""

        Item {
            id: small
            // The width the logo is decoded and blurred at.
            readonly property real decodeWidth: 160
            readonly property real factor: hero.width / decodeWidth
            width: decodeWidth
            height: hero.height / factor
            scale: factor
            transformOrigin: Item.TopLeft
            opacity: 0.55
            layer.enabled: backdrop.visible
            layer.smooth: true
            layer.effect: GaussianBlur {
                cached: true
                // Sigma 22 at the header's size is 22 / factor at this one.
                deviation: 22 / small.factor // qmllint disable unqualified
                radius: Math.ceil(3 * deviation)
                samples: 2 * radius + 1
                transparentBorder: true
            }

            Image {
                anchors.fill: parent
                source: CatalogImages.source(hero.info.logo)
                sourceSize.width: Math.round(small.decodeWidth * Screen.devicePixelRatio)
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.alpha(Theme.pal.bg, 0.25) }
            GradientStop { position: 0.7; color: Theme.alpha(Theme.pal.bg, 0.85) }
            GradientStop { position: 1; color: Theme.pal.bg }
        }
    }

    ColumnLayout {
        id: content
        x: hero.margin
        y: Theme.space.xxl
        width: hero.width - 2 * hero.margin
        spacing: Theme.space.xl

        TextAction {
            id: back
            objectName: "backButton"
            label: hero.pageModel.texts.allStories
            icon: "arrow_back"
            color: Theme.pal.inkMuted
            onActivate: hero.nav.back()
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.minimumHeight: 246 - back.height - content.spacing
            spacing: 0

            Item {
                id: cover
                Layout.alignment: Qt.AlignBottom
                implicitWidth: hero.coverWidth
                implicitHeight: hero.coverWidth / Theme.coverAspect

                SoftGlow {
                    x: 0
                    y: 12
                    width: parent.width
                    height: parent.height
                    blur: 30
                    radius: Theme.radius.card
                    color: Theme.alpha(Theme.pal.black, 0.45)
                }
                StoryCover {
                    anchors.fill: parent
                    logo: hero.info.logo
                    title: hero.info.title
                    decodeWidth: hero.coverWidth
                }
            }

            ColumnLayout {
                Layout.leftMargin: 28
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                spacing: 0

                // 8 between chips, 6 between lines.
                Flow {
                    Layout.fillWidth: true
                    spacing: Theme.space.s
                    Repeater {
                        model: hero.info.chips
                        delegate: FlowCell {
                            id: chipCell
                            required property var modelData
                            Chip {
                                text: chipCell.modelData.text
                                tone: chipCell.modelData.tone
                            }
                        }
                    }
                }
                StyledText {
                    objectName: "heroTitle"
                    Layout.topMargin: Theme.space.l
                    Layout.fillWidth: true
                    text: hero.info.title
                    textStyle: Theme.text.displaySmall
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                StyledText {
                    Layout.topMargin: Theme.space.xs
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: hero.info.websiteNote
                    textStyle: Theme.text.bodySmall
                    wrapMode: Text.Wrap
                }
                StyledText {
                    Layout.topMargin: Theme.space.s
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: hero.info.writers
                    textStyle: Theme.text.bodyMedium
                    color: Theme.pal.inkMuted
                    wrapMode: Text.Wrap
                }
                // 10 between buttons, 8 between lines; all are 46 high.
                Flow {
                    Layout.topMargin: Theme.space.inset
                    Layout.fillWidth: true
                    spacing: Theme.space.m
                    FlowCell {
                        FavButton {
                            objectName: "favButton"
                            favorite: hero.info.favorite
                            tooltip: hero.info.favoriteTooltip
                            onTapped: hero.pageModel.toggleFavorite()
                        }
                    }
                    FlowCell {
                        Button {
                            objectName: "guidesButton"
                            height: hero.buttonHeight
                            text: hero.pageModel.texts.guides
                            icon.name: "menu_book"
                            enabled: hero.info.guidesUrl !== ""
                            onClicked: hero.pageModel.openGuides()
                        }
                    }
                    FlowCell {
                        ShareButton {
                            id: share
                            controller: ShareController {
                                repo: AppScope.repo
                                progress: AppScope.progress
                                notices: hero.notices
                                revision: hero.pageModel.revision
                                storyId: hero.pageModel.storyId
                            }
                            card: Component {
                                StoryShareCard {
                                    info: hero.info // qmllint disable unqualified
                                    figures: share.controller.figures // qmllint disable unqualified
                                    programName: share.controller.texts.programName // qmllint disable unqualified
                                    programLine: share.controller.texts.programLine // qmllint disable unqualified
                                }
                            }
                        }
                    }
                    FlowCell {
                        StoryMenu {
                            pageModel: hero.pageModel
                            notices: hero.notices
                            box: hero.buttonHeight
                        }
                    }
                }
            }

            ProgressRing {
                objectName: "heroRing"
                Layout.leftMargin: Theme.space.gutter
                Layout.bottomMargin: Theme.space.m
                Layout.alignment: Qt.AlignBottom
                size: 112
                stroke: 9
                value: hero.info.ratio
                Column {
                    StyledText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: hero.info.percent
                        textStyle: Theme.text.headlineSmall
                        color: Theme.pal.gold
                    }
                    StyledText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: hero.info.doneText
                        textStyle: Theme.text.labelSmall
                        color: Theme.pal.inkMuted
                    }
                }
            }
        }
    }

    // A flow has one spacing, used between its lines too; a cell keeps
    // `after` more room to the right of what it holds, so items along a line
    // stand further apart than the lines do.
    component FlowCell: Item {
        default property alias content: holder.data
        property real after: Theme.space.xxs
        width: holder.childrenRect.width + after
        height: holder.childrenRect.height
        Item {
            id: holder
        }
    }
}
