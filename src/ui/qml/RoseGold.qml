import QtQuick
import Kivelle.Ui

// The rose-to-gold gradient, left to right across whatever it fills.
Gradient {
    orientation: Gradient.Horizontal
    GradientStop { position: 0; color: Theme.pal.rose }
    GradientStop { position: 1; color: Theme.pal.gold }
}
