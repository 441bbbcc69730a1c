pragma Singleton
import QtQuick

// Where catalog pictures come from: the start-up sets `repository` to the
// catalog repository, whose image(name) gives a picture's source. A picture's
// source changes with the repository's generation (a switch to another
// catalog): a binding that shows a picture passes `generation` to source(), so
// that it is evaluated again after a switch, also for a name it had before.
QtObject {
    // The CatalogRepository, or any object with its `generation` and image().
    property var repository: null
    readonly property int generation: repository ? repository.generation : 0

    // The source of the picture `name` in the catalog of `generation` (the
    // caller's binding reads the generation; the URL carries it).
    function source(name: string, generation: int): url {
        return name !== "" && repository ? repository.image(name) : ""
    }
}
