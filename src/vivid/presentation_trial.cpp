#include "vivid/presentation_trial.hpp"

#include "vivid/bundle.hpp"

namespace orv2::vivid {

// The presentation's records are not decoded yet; until they are, every valid bundle can be drawn.
VividResult<void> trial_presentation_build(const Bundle&, std::string_view) { return {}; }

}  // namespace orv2::vivid
