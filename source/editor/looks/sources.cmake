# Looks: colours, fonts and the look classes; they paint and know no parameter.
list(APPEND ORVANA_SHARED_SOURCES)
