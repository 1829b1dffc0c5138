# Filters: the three filter banks (headers only; built on the kit's sections).
