// Which chart the editors colour with: the live tables while no job holds them, the copy
// the running job published once its data load was complete otherwise, so a window
// painted during F9 never reads a chart the job is loading and never loses its account
// checks. Before a job has published anything the fields stay in the base colours.
#pragma once

namespace km {

class tKerndaten;

// Hands the editors their account source from the core data (null: the live tables).
void EditorKontenquelleVerbinden(tKerndaten* kerndaten);

}  // namespace km
