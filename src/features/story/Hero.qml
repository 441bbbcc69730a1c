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
    readonly property var info: pageModel.hero

    implicitHeight: Math.max(270, content.implicitHeight + 24 + 24)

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
            readonly property real factor: hero.width / 160
            width: 160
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
                sourceSize.width: Math.round(160 * Screen.devicePixelRatio)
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
        x: 32
        y: 16
        width: hero.width - 64
        spacing: 12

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
            Layout.minimumHeight: 246 - back.height - 12
            spacing: 0

            Item {
                id: cover
                Layout.alignment: Qt.AlignBottom
                implicitWidth: 380
                implicitHeight: 380 / Theme.coverAspect

                SoftGlow {
                    x: 0
                    y: 12
                    width: parent.width
                    height: parent.height
                    blur: 30
                    radius: 18
                    color: Theme.alpha(Theme.pal.black, 0.45)
                }
                Item {
                    anchors.fill: parent
                    layer.enabled: true
                    layer.effect: RoundedMask {
                        radii: Qt.vector4d(18, 18, 18, 18)
                    }
                    CatalogImage {
                        anchors.fill: parent
                        name: hero.info.logo
                        decodeWidth: 380
                        fallback: Component {
                            LogoPlaceholder { title: hero.info.title } // qmllint disable unqualified
                        }
                    }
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
                    spacing: 6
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
                    Layout.topMargin: 10
                    Layout.fillWidth: true
                    text: hero.info.title
                    textStyle: Theme.text.displaySmall
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                StyledText {
                    Layout.topMargin: 4
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: hero.info.websiteNote
                    textStyle: Theme.text.bodySmall
                    wrapMode: Text.Wrap
                }
                StyledText {
                    Layout.topMargin: 6
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: hero.info.writers
                    textStyle: Theme.text.bodyMedium
                    color: Theme.pal.inkMuted
                    wrapMode: Text.Wrap
                }
                // 10 between buttons, 8 between lines; all are 46 high.
                Flow {
                    Layout.topMargin: 14
                    Layout.fillWidth: true
                    spacing: 8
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
                            height: 46
                            text: hero.pageModel.texts.guides
                            icon.name: "menu_book"
                            enabled: hero.info.guidesUrl !== ""
                            Accessible.name: text
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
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
                            box: 46
                        }
                    }
                }
            }

            ProgressRing {
                objectName: "heroRing"
                Layout.leftMargin: 20
                Layout.bottomMargin: 8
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
        property real after: 2
        width: holder.childrenRect.width + after
        height: holder.childrenRect.height
        Item {
            id: holder
        }
    }
}
