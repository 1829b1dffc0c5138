# Overlays: the modulation matrix and the information panel.
list(APPEND ORVANA_SHARED_SOURCES)
