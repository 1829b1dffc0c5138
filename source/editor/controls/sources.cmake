# Controls: knob components and readouts; each knows one value and one look.
list(APPEND ORVANA_SHARED_SOURCES)
