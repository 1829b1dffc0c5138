# Pages: compose and place the controls of one module.
list(APPEND ORVANA_SHARED_SOURCES)
