# The preset bar, the browser and the save and delete overlay.
list(APPEND ORVANA_SHARED_SOURCES)
