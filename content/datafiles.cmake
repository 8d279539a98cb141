# Placeholder: the datafile build replaces this.
add_custom_target(datafiles)
