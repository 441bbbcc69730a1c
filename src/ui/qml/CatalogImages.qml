pragma Singleton
import QtQuick

// Where catalog pictures come from: the start-up sets `repository` to the
// catalog repository, whose image(name) gives a picture's source.
QtObject {
    property QtObject repository: null

    function source(name: string): url {
        return name !== "" && repository ? repository.image(name) : ""
    }
}
