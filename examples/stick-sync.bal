# Keep a work folder and its copy on a USB stick the same, in both directions.
# ?: stands for the stick: Fendra asks for its drive letter once per run.
# Change Work to the name of your own folder.
%mydocs%\Work\*.* > ?:\Work /Us
