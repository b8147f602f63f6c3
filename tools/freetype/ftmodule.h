/*
 * The FreeType modules the program carries: the auto-hinter, the TrueType driver with the
 * SFNT tables it reads, and the anti-aliasing renderer. The carried faces are TrueType
 * outlines; the light hinting the menu's text asks for is the auto-hinter's (the TrueType
 * driver does not hint lightly itself). No other font format and no other renderer is ever
 * used.
 */

FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )

/* EOF */
