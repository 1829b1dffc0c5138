# The catalogue of categories, type tags and presets built from both folders.
list(APPEND ORVANA_SHARED_SOURCES)
