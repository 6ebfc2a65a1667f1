// The JavaScript helper put into every page the view loads.
#pragma once

namespace velmora::web {

// Defines window.__vel: selection and range services, the control
// selection of a picture or table, element lookup without regard to case
// (document.getElementById too, for the pages' own scripts), and reading the
// body with page-relative addresses made absolute.
extern const char* const kPageHelperScript;

}  // namespace velmora::web
